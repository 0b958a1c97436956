#include "lesson_fixture.h"
#include "runtime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int map_code(int mx, int my) {
  uint16_t v = 0;
  CVgetpicturerow(&states_map, mx, my, &v, 1);
  return v;
}

// A point of the map picture inside the state: its label point where that
// lies in it, else the first point of its code.
bool point_in_state(int record, int *mx, int *my) {
  int code = states[record].index;
  if (map_code(states[record].labelx, states[record].labely) == code) {
    *mx = states[record].labelx;
    *my = states[record].labely;
    return true;
  }
  for (int y = 0; y < MAP_ROWS; y++)
    for (int x = 0; x < MAP_COLS; x++)
      if (map_code(x, y) == code) {
        *mx = x;
        *my = y;
        return true;
      }
  return false;
}

}  // namespace

void queue_pick(int record) {
  int mx = 0, my = 0;
  if (!point_in_state(record, &mx, &my)) {
    ADD_FAILURE() << states[record].name << " is not on the map";
    return;
  }
  Box b = field_on_screen("mapwin", "mapbounds");
  headless_move(b.x + mx, b.y + my);
  headless_click(b.x + mx, b.y + my);
}

Step pick(int record) {
  return [record] { queue_pick(record); };
}

namespace {

// The button of a menu on the menu bar at x, then the row of its menu,
// whose items start 10 pixels further right.
Step menu_choice(int x, int row) {
  return [x, row] {
    headless_move(x, 12);
    headless_click(x, 12);
    headless_wait(20);
    headless_move(x + 10, 33 + 15 * row);
    headless_click(x + 10, 33 + 15 * row);
  };
}

}  // namespace

Step choose_decade(int row) { return menu_choice(164, row); }
Step choose_from_file_menu(int row) { return menu_choice(34, row); }

std::string count_shown(long value) { return value == 0 ? "0" : std::to_string(value) + "00"; }
std::string population_shown(long value) { return std::to_string(value) + "0"; }

bool field_shows(const char *window, const char *field, const char *back, const std::string &text) {
  Box box = field_on_screen(window, back);
  std::vector<uint8_t> shown = pixels_of(box);
  CVsetwindow(window);
  int x = 0, y = 0, w = 0, h = 0;
  uint8_t c = 0;
  CVgetfield(back, &x, &y, &w, &h, &c);
  CVPsetcolor(c);
  CVwfillrect(x, y, w, h);
  CVgetfield(field, &x, &y, nullptr, &h, &c);
  CVPsetcolor(c);
  CVwwrite(x, y + h, text.c_str());
  bool same = pixels_of(box) == shown;
  for (int r = 0; r < box.h; r++) CVPwriterow(box.x, box.y + r, &shown[size_t(r * box.w)], box.w);
  return same;
}

bool field_empty(const char *window, const char *back) {
  uint8_t c = 0;
  CVgetfield(back, nullptr, nullptr, nullptr, nullptr, &c);
  return ink_in(field_on_screen(window, back), c) == 0;
}

bool text_fits(const char *field, const std::string &text) {
  int w = 0;
  CVgetfield(field, nullptr, nullptr, &w, nullptr, nullptr);
  return 1 + CVPtextwidth(text.c_str()) <= w;
}

std::string editor_buttons_off_the_rules(void) {
  bool on = selected_state != NO_STATE;
  const StateRecord &s = states[on ? selected_state : 0];
  struct {
    const char *button;
    bool enabled;
  } rules[] = {
      {"Show_migs", on},
      {"Inc_g", on && s.growth < 1.05},
      {"Dec_g", on && s.growth > 0.95},
      {"Inc_m", on},
      {"Dec_m", on && -s.net_migration < s.base_pop / 20},
      {"Dec_i", on && s.net_immigration > 0},
      {"Inc_i", on && s.net_immigration < national_immigration},
  };
  std::string off;
  for (const auto &r : rules)
    if (button_state("edit_state", r.button) != (r.enabled ? 1 : 0)) off += std::string(" ") + r.button;
  return off;
}
