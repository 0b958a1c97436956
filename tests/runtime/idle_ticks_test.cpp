// When ticks are needed: the query the real window asks before it sleeps,
// and the proof that sleeping changes nothing — the same script played with
// every idle tick and with idle waits skipped gives the same calls, screen
// and error log.
#include <cstdio>

#include "child_result.h"
#include "runtime_fixture.h"
#include "runtime.h"

namespace {

// b1 10..70 x 10..30; rep (auto-repeat) 10..70 x 50..70; mb opens "menu";
// drag area d 200..300 x 100..200; "every" runs after each event until the
// test disables it.
const char *kIdlePanel =
    "FUNCTION (every 0 1)\n"
    "POPUP (menu 100 300 red blue white black 0 cancel)\n"
    "PLABEL (one 1 pick |One|)\n"
    "PLABEL (two 1 pick |Two|)\n"
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "BUTTON (b1 |One| 10 10 60 20 red blue white push 1 1 0 left)\n"
    "BUTTON (rep |Rep| 10 50 60 20 red blue white rep 1 1 1 left)\n"
    "BUTTON (mb |Menu| 10 90 60 20 red blue white @menu 1 1 0 left)\n"
    "DRAGAREA (d 200 100 100 100 white drag 1)\n";

class IdleTicks : public RuntimeTest {};

// The current event's position as the platform holds it.
int needed_here() {
  int x, y;
  CVgetmouse(&x, &y);
  return CVticksneeded(x, y);
}

TEST_F(IdleTicks, NeededOnlyWhileATickCanChangeSomething) {
  load(kIdlePanel);
  EXPECT_EQ(needed_here(), 1) << "an enabled function runs on every tick";
  CVdisablefunction("every");
  EXPECT_EQ(needed_here(), 0);
  int x, y;
  CVgetmouse(&x, &y);
  EXPECT_EQ(CVticksneeded(x + 1, y), 1) << "a new position still to be tracked";
  EXPECT_EQ(CVticksneeded(x, y - 1), 1);

  struct Case {
    const char *what;
    int type, x, y;
    int needed;
  };
  const Case cases[] = {
      {"pointer over a button, nothing held", CVTICK, 20, 20, 0},
      {"a button held", CVBUTTONDOWN, 20, 20, 1},
      {"held, pointer moved off it", CVTICK, 300, 300, 1},
      {"released outside", CVBUTTONUP, 300, 300, 0},
      {"auto-repeat button held", CVBUTTONDOWN, 20, 60, 1},
      {"released", CVBUTTONUP, 20, 60, 0},
      {"inside the drag area", CVTICK, 250, 150, 0},
      {"drag area pressed", CVBUTTONDOWN, 250, 150, 1},
      {"drag area released", CVBUTTONUP, 250, 150, 0},
      {"menu button pressed", CVBUTTONDOWN, 20, 100, 1},
      {"menu open", CVBUTTONUP, 20, 100, 1},
      {"menu open, pointer still", CVTICK, 20, 100, 1},
      {"released outside the menu: closed", CVBUTTONDOWN, 500, 50, 1},
      {"closed", CVBUTTONUP, 500, 50, 0},
      {"a key", CVKEY, 500, 50, 0},
      {"a repaint", CVREDRAW, 500, 50, 0},
  };
  for (const Case &c : cases) {
    send(c.type, c.x, c.y);
    EXPECT_EQ(CVticksneeded(c.x, c.y), c.needed) << c.what;
  }
  ASSERT_EQ(openpopup, -1);
  EXPECT_EQ(callsof("cancel").size(), 1u);
}

std::string errorlog_text() {
  std::ifstream f("error.log");
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What one session left behind.
struct Outcome {
  std::string calls;    // one line per call, with its virtual time
  std::string summary;  // clock and beeps at the end
  long skipped = -1;    // idle milliseconds that passed without ticks
  std::string errorlog;
  std::string screen;   // 640 x 480 indexes
};

// The script, in steps that run one after another whenever it runs dry.
void next_step() {
  static int step = 0;
  switch (step++) {
    case 0:  // the function runs for a while, then is switched off
      headless_wait(500);
      break;
    case 1:
      CVdisablefunction("every");
      headless_wait(3000);
      headless_move(20, 20);
      headless_wait(700);
      break;
    case 2:  // auto-repeat held 2.6 s, then idle
      headless_move(20, 60);
      headless_press(20, 60);
      headless_wait(2600);
      headless_release(20, 60);
      headless_wait(2000);
      break;
    case 3:  // a drag with pauses, then idle inside the area
      headless_move(220, 120);
      headless_press(220, 120);
      headless_wait(300);
      headless_move(240, 150);
      headless_wait(300);
      headless_move(260, 160);
      headless_release(260, 160);
      headless_wait(1500);
      break;
    case 4:  // a menu held open, hovered, chosen
      headless_click(20, 100);
      headless_wait(400);
      headless_move(120, 310);
      headless_wait(900);
      headless_click(120, 325);
      headless_wait(2500);
      break;
    case 5:  // a click while idle, a key, a repaint
      headless_click(20, 20);
      headless_wait(1200);
      headless_key('x');
      headless_redraw();
      headless_wait(800);
      break;
    default:
      throw ScriptDone{};
  }
}

// One session in a fresh process, in its own folder.
Outcome session(bool skip) {
  std::string text = run_in_child([skip] {
    std::string sub = skip ? "skip" : "tick";
    std::filesystem::create_directory(sub);
    std::filesystem::current_path(sub);
    std::ofstream("test.cvi") << kPalette << kIdlePanel;
    CVsetcommands(rttable.data(), int(rttable.size()));
    CVinterfaceinit("test", "test.cvi", BSTORE, "w", 16, 0);
    headless_skip_idle_ticks(skip);
    headless_on_end(next_step);
    try {
      CVmainloop();
    } catch (const ScriptDone &) {
    }
    std::string out;
    char line[200];
    for (const Call &c : calls()) {
      std::snprintf(line, sizeof line, "%ld %s %s %d %d %d\n", c.clock, c.command.c_str(),
                    c.name.c_str(), c.x, c.y, c.code);
      out += line;
    }
    std::snprintf(line, sizeof line, "\f%ld\fclock %ld beeps %d\f", headless_skipped_ms(),
                  headless_clock(), headless_beeps());
    out += line + errorlog_text() + "\f";
    out.append(reinterpret_cast<const char *>(headless_surface()), 640 * 480);
    return out;
  });
  std::vector<std::string> part = split_parts(text, 5);
  Outcome o;
  if (part.size() != 5) {
    ADD_FAILURE() << text.substr(0, 200);
    return o;
  }
  o.calls = part[0];
  o.skipped = std::stol(part[1]);
  o.summary = part[2];
  o.errorlog = part[3];
  o.screen = part[4];
  return o;
}

}  // namespace

TEST_F(IdleTicks, SkippingIdleWaitsChangesNothing) {
  Outcome ticking = session(false), sleeping = session(true);
  EXPECT_EQ(ticking.calls, sleeping.calls);
  EXPECT_EQ(ticking.summary, sleeping.summary);
  EXPECT_EQ(ticking.errorlog, sleeping.errorlog);
  ASSERT_EQ(ticking.screen.size(), 640u * 480u);
  EXPECT_TRUE(ticking.screen == sleeping.screen) << "the screens differ";
  EXPECT_EQ(ticking.skipped, 0);
  // At least the three long pauses were slept through: 3000 + 2000 + 2500 ms,
  // less the tick or two each needs to notice it is idle.
  EXPECT_GE(sleeping.skipped, 3000 + 2000 + 2500 - 60);
  // The session did what it was meant to: repeats, drag codes, a choice.
  EXPECT_NE(ticking.calls.find(" rep rep "), std::string::npos);
  EXPECT_NE(ticking.calls.find(" drag  "), std::string::npos);
  EXPECT_NE(ticking.calls.find(" pick two "), std::string::npos);
}
