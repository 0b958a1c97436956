// What the program shows first: with a login, the name prompt alone on the
// black screen.
#include <gtest/gtest.h>

#include "screen_fixture.h"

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

TEST(FirstScreen, LoginPromptAloneOnTheBlackScreen) {
  enter_program_dir();
  run_program({[] {}});
  ASSERT_EQ(login_started, 1);
  EXPECT_EQ(ink_outside("login"), 0) << "nothing of the windows beneath the prompt";
  EXPECT_EQ(compare_golden("login_prompt"), "");
}

}  // namespace
