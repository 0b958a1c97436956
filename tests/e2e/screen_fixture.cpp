#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "surface.h"
#include "runtime.h"

namespace {

struct ScriptDone {};

struct Script {
  std::vector<Step> steps;
  size_t next = 0;
};
Script S;

void next_step(void) {
  if (S.next >= S.steps.size()) throw ScriptDone{};
  S.steps[S.next++]();
}

}  // namespace

std::string enter_program_dir(const std::string &extra) {
  return enter_shipped_program_dir("relocan_e2e_", extra);
}

void run_program(const std::vector<Step> &steps) {
  S.steps = steps;
  S.next = 0;
  headless_on_end(next_step);
  try {
    relocan_main();
  } catch (const ScriptDone &) {
  }
}

Step type_name(const char *name) {
  std::string text = name;
  return [text] {
    headless_type(text.c_str());
    headless_key(13);
  };
}

Step click_at(int x, int y) {
  return [x, y] {
    headless_move(x, y);
    headless_click(x, y);
    headless_wait(30);
  };
}

Step move_to(int x, int y) {
  return [x, y] {
    headless_move(x, y);
    headless_wait(20);
  };
}

IndexedImage screen_image(void) {
  IndexedImage im;
  im.w = SURFACE_W;
  im.h = SURFACE_H;
  im.pixels.assign(headless_surface(), headless_surface() + SURFACE_W * SURFACE_H);
  int n = 0;
  const uint8_t *rgb = surface_palette_rgb(&n);
  if (rgb) im.palette.assign(rgb, rgb + 3 * n);
  return im;
}

std::string compare_golden(const std::string &name) {
  std::string path = source_dir() + "/tests/golden/" + name + ".png";
  IndexedImage now = screen_image();
  if (std::getenv("RELOCAN_UPDATE_GOLDEN")) {
    return writepng(path, now) ? "" : "could not write " + path;
  }
  IndexedImage golden;
  std::string error;
  if (!readpng(path, &golden, &error)) return error;
  if (golden.w != now.w || golden.h != now.h) return "golden image has another size";
  int differ = 0, first = -1;
  for (size_t i = 0; i < now.pixels.size(); i++)
    if (golden.pixels[i] != now.pixels[i]) {
      if (first < 0) first = int(i);
      differ++;
    }
  if (golden.palette != now.palette) return "the palette differs";
  if (differ == 0) return "";
  std::string actual = RELOCAN_BINARY_DIR "/" + name + ".actual.png";
  writepng(actual, now);
  std::ostringstream out;
  out << differ << " pixels differ, the first at (" << first % now.w << ", " << first / now.w
      << "); this run's screen is in " << actual;
  return out.str();
}

int window_index(const char *window) { return getname(Win, sizeof(CVwindow), nWin, window, "window"); }

Box field_on_screen(const char *window, const char *field) {
  const CVwindow &w = Win[window_index(window)];
  Box b{};
  CVgetfield(field, &b.x, &b.y, &b.w, &b.h, nullptr);
  b.x += w.x;
  b.y += w.y;
  return b;
}

int ink_in(const Box &b, int background) {
  int n = 0;
  for (int y = b.y; y < b.y + b.h; y++)
    for (int x = b.x; x < b.x + b.w; x++)
      if (headless_pixel(x, y) != background) n++;
  return n;
}

namespace {
const CVbutton &button_of(const char *window, const char *button) {
  const CVwindow &w = Win[window_index(window)];
  return w.wb[getname(w.wb, sizeof(CVbutton), w.nwb, button, "button")];
}
}  // namespace

int button_state(const char *window, const char *button) { return button_of(window, button).state; }

void queue_press(const char *window, const char *button) {
  const CVwindow &w = Win[window_index(window)];
  const CVbutton &b = button_of(window, button);
  int x = w.x + b.x + b.w / 2, y = w.y + b.y + b.h / 2;
  headless_move(x, y);
  headless_click(x, y);
}

Step press(const char *window, const char *button) {
  return [window, button] { queue_press(window, button); };
}

int record_named(const char *name) {
  for (int r = 0; r < NUM_STATES; r++)
    if (std::strcmp(states[r].name, name) == 0) return r;
  ADD_FAILURE() << "no state " << name;
  return 0;
}

std::vector<uint8_t> pixels_of(const Box &b) {
  std::vector<uint8_t> out;
  for (int y = b.y; y < b.y + b.h; y++)
    for (int x = b.x; x < b.x + b.w; x++) out.push_back(uint8_t(headless_pixel(x, y)));
  return out;
}
