// What the program shows first: with a login, the name prompt alone on the
// black screen; without one, the whole screen with the first hint lines.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "runtime.h"

namespace {

// Pixels outside a window's rectangle that are not black.
int ink_outside(const char *window) {
  const CVwindow &w = Win[window_index(window)];
  int n = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      bool in = x >= w.x && x < w.x + w.w && y >= w.y && y < w.y + w.h;
      n += !in && headless_pixel(x, y) != 0;
    }
  return n;
}

// Pixels of the hint window's text colour inside it.
int hint_ink(void) {
  const CVwindow &w = Win[window_index("message")];
  int n = 0;
  for (int y = w.y + w.borderwidth; y < w.y + w.h - w.borderwidth; y++)
    for (int x = w.x + w.borderwidth; x < w.x + w.w - w.borderwidth; x++) n += headless_pixel(x, y) == w.fg;
  return n;
}

TEST(FirstScreen, LoginPromptAloneOnTheBlackScreen) {
  enter_program_dir();
  run_program({[] {}});
  ASSERT_EQ(login_started(), 1);
  EXPECT_EQ(ink_outside("login"), 0) << "nothing of the windows beneath the prompt";
  EXPECT_EQ(compare_golden("login_prompt"), "");
}

TEST(FirstScreen, WithoutLoginTheFirstHintsShow) {
  enter_program_dir("getname= false\n");
  run_program({[] {}});
  EXPECT_EQ(CVcurrenthint(), 1);
  EXPECT_GT(hint_ink(), 0);
}

TEST(FirstScreen, AfterTheLoginTheSameHintsShow) {
  enter_program_dir();
  int ink = 0;
  run_program({type_name("Ada"), [&] { ink = hint_ink(); }});
  EXPECT_EQ(CVcurrenthint(), 1);
  EXPECT_GT(ink, 0);
}

}  // namespace
