// The whole program plays one lesson twice, once with every idle tick and
// once sleeping through idle waits as the real window does: the command
// calls, the screen and both logs must come out the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "child_result.h"
#include "screen_fixture.h"
#include "surface.h"

namespace {

constexpr int kCommands = 43;
CVcommandfunc original[kCommands];
std::string *call_log;

// Every application command, logged with its arguments and virtual time on
// its way to the real one.
template <int I>
int recorded(const char *name, int x, int y, int code) {
  char line[160];
  std::snprintf(line, sizeof line, "%ld %s %s %d %d %d\n", headless_clock(), app_commands[I].name,
                name ? name : "-", x, y, code);
  *call_log += line;
  return original[I](name, x, y, code);
}

template <size_t... I>
void record_commands(std::index_sequence<I...>) {
  ((original[I] = app_commands[I].func, app_commands[I].func = recorded<int(I)>), ...);
}

// Screen points of the shipped interface (relocan.ui): window corner plus
// the button's middle.
constexpr int DECADE_X = 164, FILE_X = 34, BAR_Y = 12;
constexpr int INC_G_X = 450 + 167 + 8, INC_G_Y = 77 + 95 + 8;        // edit_state, Inc_g
constexpr int NATIMM_X = 450 + 150 + 15, NATIMM_Y = 354 + 43 + 10;  // natimm_inc
constexpr int INC_YEAR_X = 450 + 161 + 10, INC_YEAR_Y = 294 + 31 + 10;

Step hold(int x, int y, long ms) {
  return [=] {
    headless_move(x, y);
    headless_press(x, y);
    headless_wait(ms);
    headless_release(x, y);
  };
}
Step idle(long ms) {
  return [ms] { headless_wait(ms); };
}

const std::vector<Step> &lesson() {
  static const std::vector<Step> steps = {
      idle(1500),
      type_name("Ada"),
      idle(3000),
      move_to(75, 166),  // California
      idle(2000),
      click_at(75, 166),
      hold(INC_G_X, INC_G_Y, 2600),  // growth, auto-repeating
      idle(1500),
      hold(NATIMM_X, NATIMM_Y, 1700),
      click_at(INC_YEAR_X, INC_YEAR_Y),
      idle(2500),
      click_at(DECADE_X, BAR_Y),
      move_to(DECADE_X + 10, 33 + 15 * 1),
      idle(800),
      click_at(DECADE_X + 10, 33 + 15 * 0),  // 1960
      idle(2000),
      [] {  // a drag across the map with pauses
        headless_move(200, 150);
        headless_press(200, 150);
        headless_wait(200);
        headless_move(250, 170);
        headless_wait(300);
        headless_move(300, 190);
        headless_release(300, 190);
      },
      idle(2000),
      click_at(FILE_X, BAR_Y),
      click_at(FILE_X + 10, 33 + 15 * 2),  // Quit...
      idle(1200),
      click_at(366, 261),  // Cancel
      idle(4000),
  };
  return steps;
}

// calls, skipped ms, clock, output.log, error.log, then the screen.
std::vector<std::string> play(bool skip) {
  std::string text = run_in_child([skip] {
    std::string calls;
    call_log = &calls;
    record_commands(std::make_index_sequence<kCommands>{});
    headless_skip_idle_ticks(skip);
    run_program(lesson());
    std::string out = calls + "\f" + std::to_string(headless_skipped_ms()) + "\f" +
                      std::to_string(headless_clock()) + "\f" + read_text("output.log") + "\f" +
                      read_text("error.log") + "\f";
    int n = 0;
    const uint8_t *rgb = surface_palette_rgb(&n);
    out.append(reinterpret_cast<const char *>(rgb), size_t(3 * n));
    out.append(reinterpret_cast<const char *>(headless_surface()), SURFACE_W * SURFACE_H);
    return out;
  });
  return split_parts(text, 6);
}

}  // namespace

TEST(IdleSession, SleepingThroughIdleWaitsChangesNothing) {
  ASSERT_EQ(app_command_count, kCommands);
  enter_program_dir();
  std::vector<std::string> ticking = play(false), sleeping = play(true);
  ASSERT_EQ(ticking.size(), 6u) << ticking[0];
  ASSERT_EQ(sleeping.size(), 6u) << sleeping[0];
  EXPECT_EQ(ticking[0], sleeping[0]) << "the command calls differ";
  EXPECT_EQ(ticking[2], sleeping[2]) << "the clock differs";
  EXPECT_EQ(ticking[3], sleeping[3]);
  EXPECT_EQ(ticking[4], sleeping[4]);
  EXPECT_TRUE(ticking[5] == sleeping[5]) << "the screens differ";
  EXPECT_EQ(ticking[1], "0");
  // The idle pauses are 1500 + 3000 + 2000 + 1500 + 2500 + 2000 + 2000 + 4000
  // = 18500 ms, and the 1200 of the Quit window; each may need a tick or two
  // before it is seen to be idle.
  EXPECT_GE(std::stol(sleeping[1]), 18500);
  // The lesson did what it was meant to.
  EXPECT_EQ(ticking[3], "User is: Ada\nUser incremented year to 1990.\nUser is reading 1960 data.\n");
  for (const char *c : {" gro_inc Inc_g ", " inc_nat_imm natimm_inc ", " get_map_pos - ",
                        " d1960 ", " cancelquit "})
    EXPECT_NE(ticking[0].find(c), std::string::npos) << c;
}
