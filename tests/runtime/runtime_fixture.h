// runtime_fixture.h — a temporary working directory, a recording command
// table, an interface loaded from text, the headless script runner and a
// few ways of looking at the surface.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cv.h"
#include "runtime.h"
#include "headless.h"
#include "surface.h"
#include "fake_commands.h"
#include "test_files.h"
#include "input.h"

inline constexpr const char *rtnames[] = {"push", "drag", "menu", "pick", "cancel",
                                           "every", "rep", "other", "check"};
inline constexpr auto rttable = FAKE_TABLE(rtnames);

// The calls of one command, in order.
inline std::vector<Call> callsof(const std::string &command) {
  std::vector<Call> out;
  for (const Call &c : calls())
    if (c.command == command) out.push_back(c);
  return out;
}

// A copy of the whole surface, to compare before and after.
inline std::vector<uint8_t> screen() {
  return std::vector<uint8_t>(headless_surface(), headless_surface() + 640 * 480);
}

// Thrown by the end-of-script hook to leave the main loop.
struct ScriptDone {};
inline void endscript() { throw ScriptDone{}; }

// A palette of 16 distinct colours; names for tests to use.
inline const char *kPalette =
    "PALETTE\n"
    "(red 63 0 0)\n(green 0 63 0)\n(blue 0 0 63)\n(yellow 63 63 0)\n"
    "(cyan 0 63 63)\n(magenta 63 0 63)\n(orange 63 32 0)\n(navy 0 0 32)\n"
    "END\n";

class RuntimeTest : public testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    dir = enter_new_temp_dir("relocan-rt-");
    CVsetcommands(rttable.data(), int(rttable.size()));
    calls().clear();
  }

  // Loads an interface file made of the test palette and the given text.
  void load(const std::string &text, int bstore = BSTORE) {
    write_text("test.cvi", kPalette + text);
    CVinterfaceinit("test", "test.cvi", bstore, "w", 16, 0);
  }

  // Runs what the test queued: the first time through the main loop (which
  // starts at the first repaint), later straight from the backend's queue.
  bool started = false;
  void run() {
    if (!started) {
      started = true;
      headless_on_end(endscript);
      try {
        CVmainloop();
      } catch (const ScriptDone &) {
      }
      return;
    }
    while (headless_queued() > 0) {
      CVevent ev;
      CVPnextevent(&ev);
      CVdispatchevent(&ev);
    }
  }

  // Dispatches one event directly.
  static void send(int type, int x = 0, int y = 0, int key = 0) {
    CVevent ev{uint8_t(type), uint8_t(key), int16_t(x), int16_t(y)};
    CVdispatchevent(&ev);
  }

  static int px(int x, int y) { return headless_pixel(x, y); }

  // Pixels of colour c inside the rectangle.
  static int count(int c, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) n += px(i, j) == c;
    return n;
  }

  // True when every pixel of the rectangle has colour c.
  static bool all(int c, int x, int y, int w, int h) { return count(c, x, y, w, h) == w * h; }

  // Bounding box of colour c inside a rectangle; w 0 when there is none.
  struct Bounds {
    int x0, y0, x1, y1;  // inclusive
    bool empty() const { return x1 < x0; }
  };
  static Bounds bounds(int c, int x, int y, int w, int h) {
    Bounds b{x + w, y + h, x - 1, y - 1};
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
        if (px(i, j) == c) {
          b.x0 = std::min(b.x0, i), b.y0 = std::min(b.y0, j);
          b.x1 = std::max(b.x1, i), b.y1 = std::max(b.y1, j);
        }
    return b;
  }

  // Where a text was drawn in colour c inside the rectangle: the left end
  // of its baseline, found by drawing the same text at a known place and
  // matching the two bounding boxes. The surface is left as it was.
  struct Point {
    int x, y;
  };
  static Point textorigin(int c, int x, int y, int w, int h, const char *text, int font) {
    Bounds drawn = bounds(c, x, y, w, h);
    std::vector<uint8_t> saved(surface_pixels(), surface_pixels() + SURFACE_W * SURFACE_H);
    int color = CVPgetcolor(), oldfont = CVPgetfont();
    CVPsetclip(0, 0, SURFACE_W, SURFACE_H);
    CVPsetcolor(c == 0 ? 1 : 0);
    CVPfillrect(0, 0, 300, 40);
    CVPsetcolor(c);
    CVPsetfont(font);
    CVPtext(20, 25, text);
    Bounds ref = bounds(c, 0, 0, 300, 40);
    std::copy(saved.begin(), saved.end(), surface_pixels());
    CVPsetcolor(color);
    CVPsetfont(oldfont);
    CVselectwindow(curwin);
    if (drawn.empty() || ref.empty()) return {-1000, -1000};
    return {drawn.x0 - (ref.x0 - 20), drawn.y1 - (ref.y1 - 25)};
  }

  // The error log as written so far.
  std::string errorlog() const { return read_text(dir / "error.log"); }
};

// A regular expression that matches text literally.
inline std::string quoteregex(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// Fatal errors end the program with status -1 (255): the message is the
// last thing in the error log and is repeated on standard output, which the
// child sends to standard error so that it can be matched.
#define EXPECT_FATAL(statement, message)                                               \
  do {                                                                                 \
    EXPECT_EXIT(                                                                       \
        {                                                                              \
          dup2(2, 1);                                                                  \
          statement;                                                                   \
        },                                                                             \
        testing::ExitedWithCode(255), quoteregex(message));                            \
    std::string log_ = errorlog();                                                     \
    std::string msg_ = (message);                                                      \
    EXPECT_TRUE(log_.size() >= msg_.size() && log_.compare(log_.size() - msg_.size(),  \
                                                           msg_.size(), msg_) == 0)    \
        << log_;                                                                       \
  } while (0)
