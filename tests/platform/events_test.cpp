// Notifications into events, the window's placement, the headless script
// and clock, the main loop and the ways the program ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cv.h"
#include "headless.h"
#include "input.h"
#include "test_files.h"

namespace {

InputRecord rec(InputKind kind, int key = 0, bool ctrl = false) {
  InputRecord in{};
  in.kind = kind;
  in.key = key;
  in.ctrl = ctrl;
  return in;
}

InputRecord pointer(InputKind kind, int x, int y, int button = 1) {
  InputRecord in = rec(kind);
  in.x = x;
  in.y = y;
  in.button = button;
  return in;
}

InputRecord text(unsigned ch) {
  InputRecord in = rec(INPUT_TEXT);
  in.ch = ch;
  return in;
}

// Tests that share one process still start from an empty script.
class Fresh : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_clear();
    headless_on_end(nullptr);
    headless_set_mouse(1);
  }
};
class HeadlessScript : public Fresh {};
class PlatformMainLoop : public Fresh {};
class PlatformQuit : public Fresh {};

TEST(EventMapping, EveryNotificationAsTheTableSays) {
  struct Case {
    const char *what;
    InputRecord in;
    int type, key, x, y;  // expected, from a current event of tick, key 65, (7, 9)
  };
  const Case cases[] = {
      {"repaint", rec(INPUT_REPAINT), CVREDRAW, 65, 7, 9},
      {"left down", pointer(INPUT_BUTTONDOWN, 100, 200), CVBUTTONDOWN, 65, 100, 200},
      {"left up", pointer(INPUT_BUTTONUP, 101, 201), CVBUTTONUP, 65, 101, 201},
      {"right down", pointer(INPUT_BUTTONDOWN, 100, 200, 3), CVTICK, 65, 7, 9},
      {"middle up", pointer(INPUT_BUTTONUP, 100, 200, 2), CVTICK, 65, 7, 9},
      {"motion", pointer(INPUT_MOTION, 300, 400), CVTICK, 65, 300, 400},
      {"motion outside", pointer(INPUT_MOTION, -5, 700), CVTICK, 65, -5, 700},
      {"up outside", pointer(INPUT_BUTTONUP, 650, -20), CVBUTTONUP, 65, 650, -20},
      {"wraps to 16 bits", pointer(INPUT_MOTION, 65536 + 3, -65536 - 4), CVTICK, 65, 3, -4},
      {"character a", text('a'), CVKEY, 97, 7, 9},
      {"character beyond 8 bits", text(0x20AC), CVTICK, 65, 7, 9},
      {"latin-1 character", text(0xE9), CVKEY, 0xE9, 7, 9},
      {"left arrow", rec(INPUT_KEYDOWN, KEY_LEFT), CVKEY, 28, 7, 9},
      {"right arrow", rec(INPUT_KEYDOWN, KEY_RIGHT), CVKEY, 29, 7, 9},
      {"up arrow", rec(INPUT_KEYDOWN, KEY_UP), CVKEY, 30, 7, 9},
      {"down arrow", rec(INPUT_KEYDOWN, KEY_DOWN), CVKEY, 31, 7, 9},
      {"delete", rec(INPUT_KEYDOWN, KEY_DELETE), CVKEY, 8, 7, 9},
      // keys that type a character: the press itself is a tick
      {"backspace down", rec(INPUT_KEYDOWN, KEY_BACKSPACE), CVTICK, 65, 7, 9},
      {"enter down", rec(INPUT_KEYDOWN, KEY_ENTER), CVTICK, 65, 7, 9},
      {"control q down", rec(INPUT_KEYDOWN, 'q', true), CVTICK, 65, 7, 9},
      {"control digit", rec(INPUT_KEYDOWN, '1', true), CVTICK, 65, 7, 9},
      {"letter key down", rec(INPUT_KEYDOWN, 'a'), CVTICK, 65, 7, 9},
      {"unnamed key down", rec(INPUT_KEYDOWN, KEY_UNNAMED), CVTICK, 65, 7, 9},
      {"key up", rec(INPUT_KEYUP, 'a'), CVTICK, 65, 7, 9},
      {"timer", rec(INPUT_TIMER), CVTICK, 65, 7, 9},
      {"anything else", rec(INPUT_OTHER), CVTICK, 65, 7, 9},
  };
  for (const Case &c : cases) {
    CVevent ev = {CVTICK, 65, 7, 9};
    EXPECT_EQ(map_input(c.in, &ev), 1) << c.what;
    EXPECT_EQ(ev.type, c.type) << c.what;
    EXPECT_EQ(ev.key, c.key) << c.what;
    EXPECT_EQ(ev.x, c.x) << c.what;
    EXPECT_EQ(ev.y, c.y) << c.what;
  }
  CVevent ev = {CVKEY, 65, 7, 9};
  EXPECT_EQ(map_input(rec(INPUT_CLOSE), &ev), 0);
  EXPECT_EQ(ev.type, CVKEY);
}

// As a backend delivers them: each notification, and after a key press the
// character it types when the window system sends no text for it.
TEST(EventMapping, KeystrokesGiveTheirSequences) {
  struct Case {
    const char *what;
    std::vector<InputRecord> in;
    std::vector<int> types;
    int key;
  };
  const std::vector<int> tick_key_tick = {CVTICK, CVKEY, CVTICK};
  auto press = [](int key, bool ctrl = false) {
    return std::vector<InputRecord>{rec(INPUT_KEYDOWN, key, ctrl), rec(INPUT_KEYUP, key)};
  };
  const Case cases[] = {
      {"typing a", {rec(INPUT_KEYDOWN, 'a'), text('a'), rec(INPUT_KEYUP, 'a')}, tick_key_tick, 97},
      {"right arrow", press(KEY_RIGHT), {CVKEY, CVTICK}, 29},
      {"delete", press(KEY_DELETE), {CVKEY, CVTICK}, 8},
      {"backspace", press(KEY_BACKSPACE), tick_key_tick, 8},
      {"enter", press(KEY_ENTER), tick_key_tick, 13},
      {"escape", press(KEY_ESCAPE), tick_key_tick, 27},
      {"tab", press(KEY_TAB), tick_key_tick, 9},
      {"control q", press('q', true), tick_key_tick, 17},
      {"control T", press('T', true), tick_key_tick, 20},
      {"control digit", press('1', true), {CVTICK, CVTICK}, -1},
      {"letter without its text", press('a'), {CVTICK, CVTICK}, -1},
  };
  for (const Case &c : cases) {
    CVevent ev = {CVTICK, 0, 0, 0};
    std::vector<int> types;
    int key = -1;
    for (const InputRecord &in : c.in) {
      map_input(in, &ev);
      types.push_back(ev.type);
      if (ev.type == CVKEY) key = ev.key;
      if (int ch = key_character(in); ch >= 0) {
        map_input(text(unsigned(ch)), &ev);
        types.push_back(ev.type);
        if (ev.type == CVKEY) key = ev.key;
      }
    }
    EXPECT_EQ(types, c.types) << c.what;
    EXPECT_EQ(key, c.key) << c.what;
  }
}

TEST(WindowPlacement, InsideIs640By480AndCentred) {
  WindowPlacement p = centre_window(1024, 768, 6, 25);
  EXPECT_EQ(p.w, 646);
  EXPECT_EQ(p.h, 505);
  EXPECT_EQ(p.x, 189);
  EXPECT_EQ(p.y, 131);
  // A desktop smaller than the window: division truncates towards zero.
  p = centre_window(640, 480, 6, 25);
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, -12);
}

TEST_F(HeadlessScript, InputTakesNoTimeAndWaitsTick) {
  CVPcreatewindow("Relocan", 0);
  headless_move(30, 40);
  headless_wait(25);
  headless_click(5, 6);
  headless_type("ok");
  headless_key(29);
  struct Want {
    int type, key, x, y;
    long clock;
  };
  const Want want[] = {
      {CVREDRAW, 0, 0, 0, 0},   {CVTICK, 0, 30, 40, 0},        {CVTICK, 0, 30, 40, 10},
      {CVTICK, 0, 30, 40, 20},  {CVTICK, 0, 30, 40, 25},       {CVBUTTONDOWN, 0, 5, 6, 25},
      {CVBUTTONUP, 0, 5, 6, 25}, {CVKEY, 'o', 5, 6, 25},       {CVKEY, 'k', 5, 6, 25},
      {CVKEY, 29, 5, 6, 25},
  };
  CVPmarktime();
  for (const Want &w : want) {
    CVevent ev;
    EXPECT_EQ(CVPnextevent(&ev), 1);
    EXPECT_EQ(ev.type, w.type);
    if (w.type == CVKEY) {
      EXPECT_EQ(ev.key, w.key);
    }
    if (w.type != CVREDRAW) {
      EXPECT_EQ(ev.x, w.x);
      EXPECT_EQ(ev.y, w.y);
    }
    EXPECT_EQ(headless_clock(), w.clock);
  }
  EXPECT_EQ(headless_queued(), 0);
  EXPECT_EQ(CVPelapsed(), 25);
  CVPdelay(2000);
  EXPECT_EQ(CVPelapsed(), 2025);
  CVPbeep();
  CVPbeep();
  EXPECT_EQ(headless_beeps(), 2);
  EXPECT_EQ(CVPmousepresent(), 1);
}

int refills = 0;

TEST_F(HeadlessScript, EndHookMayQueueMoreOrLetTicksRun) {
  CVPcreatewindow("Relocan", 0);
  headless_on_end([] {
    if (refills++ == 0) headless_key('x');
  });
  CVevent ev;
  CVPnextevent(&ev);
  EXPECT_EQ(ev.type, CVREDRAW);
  CVPnextevent(&ev);
  EXPECT_EQ(ev.type, CVKEY);
  EXPECT_EQ(ev.key, 'x');
  long before = headless_clock();
  CVPnextevent(&ev);
  EXPECT_EQ(ev.type, CVTICK);
  EXPECT_EQ(headless_clock(), before + 10);
  EXPECT_EQ(refills, 2);
}

TEST_F(HeadlessScript, EndOfScriptAndCloseBoxExitWithZero) {
  CVPcreatewindow("Relocan", 0);
  EXPECT_EXIT(
      {
        CVevent ev;
        for (;;) CVPnextevent(&ev);
      },
      ::testing::ExitedWithCode(0), "");
  headless_clear();
  headless_wait(1000);
  headless_close_box();
  headless_on_end([] { std::_Exit(3); });
  EXPECT_EXIT(
      {
        CVevent ev;
        for (;;) CVPnextevent(&ev);
      },
      ::testing::ExitedWithCode(0), "");
}

std::vector<CVevent> dispatched;

TEST_F(PlatformMainLoop, DiscardsEverythingBeforeTheFirstRepaint) {
  dispatched.clear();
  headless_press(10, 10);
  headless_key('a');
  headless_move(50, 60);
  headless_wait(30);
  CVPcreatewindow("Relocan", 0);  // queues the repaint after those
  headless_wait(10);
  headless_click(70, 80);
  headless_on_end([] { throw 1; });
  try {
    main_loop([](CVevent *ev) { dispatched.push_back(*ev); }, nullptr);
  } catch (int) {
  }
  std::vector<int> types;
  for (const CVevent &ev : dispatched) types.push_back(ev.type);
  EXPECT_EQ(types, (std::vector<int>{CVREDRAW, CVTICK, CVBUTTONDOWN, CVBUTTONUP}));
  EXPECT_EQ(dispatched[1].x, 50);  // the tick carries the last position
  EXPECT_EQ(dispatched[3].x, 70);
}

TEST_F(PlatformMainLoop, TicksStartFromTheMiddleOfTheSurface) {
  dispatched.clear();
  CVPcreatewindow("Relocan", 0);
  headless_wait(10);
  headless_on_end([] { throw 1; });
  try {
    main_loop([](CVevent *ev) { dispatched.push_back(*ev); }, nullptr);
  } catch (int) {
  }
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[1].type, CVTICK);
  EXPECT_EQ(dispatched[1].x, 320);
  EXPECT_EQ(dispatched[1].y, 240);
}

TEST_F(PlatformMainLoop, WithoutAMouseTheProgramEndsAtOnce) {
  enter_new_temp_dir("relocan-events-");
  CVPcreatewindow("Relocan", 0);
  headless_set_mouse(0);
  EXPECT_EXIT(
      {
        std::freopen("stdout.txt", "w", stdout);
        main_loop([](CVevent *) { std::_Exit(3); }, nullptr);
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(read_text("stdout.txt"), "You must have a mouse installed to run this program.\n");
  EXPECT_EQ(read_text("error.log"), "");
}

// Runs as the dying process exits: says whether the window was still open.
void report_window_at_exit(void) {
  std::fputs(headless_window_open() ? "window still open\n" : "window closed\n", stderr);
}

TEST_F(PlatformQuit, WithoutMessageClosesAndExitsWithZero) {
  CVPclose();  // harmless before the window exists, and twice
  CVPclose();
  CVPcreatewindow("Relocan", 0);
  EXPECT_EXIT(
      {
        std::atexit(report_window_at_exit);
        CVquit(nullptr);
      },
      ::testing::ExitedWithCode(0), "^window closed\n$");
  CVPclose();
  EXPECT_EQ(headless_window_open(), 0);
  CVPclose();
}

TEST_F(PlatformQuit, AMessageIsAFatalErrorOfAtMost255Characters) {
  enter_new_temp_dir("relocan-events-");
  std::string longtext(300, 'x');
  EXPECT_EXIT(CVquit("bye %d %s", 7, longtext.c_str()), ::testing::ExitedWithCode(255), "");
  std::string log = read_text("error.log");
  std::string want = ("bye 7 " + longtext).substr(0, 255);
  EXPECT_NE(log.find(want), std::string::npos) << log;
  EXPECT_EQ(log.find(want + "x"), std::string::npos);
}

}  // namespace
