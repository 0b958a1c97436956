// Dispatch through the headless main loop: presses and releases, the hit
// test, auto-repeat on the virtual clock, drag-area codes, choosing from
// popups, keys and the functions called after every event.
#include "runtime_fixture.h"

namespace {
// root's buttons on screen: b1 10..70 x 10..30; under 100..160 and over
// 130..190 overlap; rep 10..70 x 50..70; drag area d 200..300 x 100..200.
const char *kPanel =
    "BUTTONSTUFF (black 0 white dgray)\n"
    "POPUP (menu 100 300 red blue white black 0)\n"
    "PLABEL (one 1 pick |One|)\n"
    "PLABEL (off 0 pick |Off|)\n"
    "POPUP (check 300 300 white red blue black 1 cancel)\n"
    "PLABEL (x 1 check |Ex|)\n"
    "PLABEL (y 1 check |Why|)\n"
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "BUTTON (b1 |One| 10 10 60 20 red blue white push 1 1 0 left)\n"
    "BUTTON (under |Under| 100 10 60 20 red blue white push 1 1 0 left)\n"
    "BUTTON (over |Over| 130 10 60 20 red blue white other 1 1 0 left)\n"
    "BUTTON (rep |Rep| 10 50 60 20 red blue white rep 1 1 1 left)\n"
    "BUTTON (mb |Menu| 10 90 60 20 red blue white @menu 1 1 0 left)\n"
    "BUTTON (cb |Check| 10 120 60 20 red blue white @check 1 1 0 left)\n"
    "DRAGAREA (d 200 100 100 100 white drag 1)\n"
    "WINDOW (dlg 400 100 100 100 black white black 1 0 0)\n";

std::vector<std::string> commandsrun() {
  std::vector<std::string> out;
  for (const Call &c : calls()) out.push_back(c.command + ":" + c.name);
  return out;
}

using Strings = std::vector<std::string>;

int keyrecorder(int x, int y, int key) {
  calls().push_back({"key", "", x, y, key, headless_clock()});
  return 0;
}
}  // namespace

TEST_F(RuntimeTest, PressOnTheOutlineBeeps) {
  load(kPanel);
  headless_click(10, 20);  // left edge
  headless_click(40, 30);  // bottom edge
  headless_click(400, 400);  // no button at all
  headless_click(11, 11);
  run();
  EXPECT_EQ(headless_beeps(), 3);
  EXPECT_EQ(commandsrun(), Strings{"push:b1"});
}

TEST_F(RuntimeTest, OverlappingButtonsTakeTheLaterOne) {
  load(kPanel);
  headless_click(140, 20);
  headless_click(120, 20);
  run();
  EXPECT_EQ(commandsrun(), (Strings{"other:over", "push:under"}));
}

TEST_F(RuntimeTest, PressLeaveReturnReleaseRunsOnce) {
  load(kPanel);
  CVredrawall();
  headless_press(20, 20);
  run();
  EXPECT_EQ(px(11, 11), 2);  // pressed: dark top-left edge
  headless_move(300, 300);
  run();
  EXPECT_EQ(px(11, 11), 1);
  headless_move(20, 20);
  run();
  EXPECT_EQ(px(11, 11), 2);
  EXPECT_TRUE(calls().empty());
  headless_release(20, 20);
  run();
  EXPECT_EQ(px(11, 11), 1);
  EXPECT_EQ(commandsrun(), Strings{"push:b1"});

  // Released outside: the look comes back and nothing runs.
  headless_press(20, 20);
  headless_release(300, 300);
  headless_click(300, 300);
  run();
  EXPECT_EQ(px(11, 11), 1);
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_EQ(headless_beeps(), 1);  // only the later press found nothing
}

TEST_F(RuntimeTest, AutoRepeatOnTheVirtualClock) {
  // Times of the calls after the press; the last one is the release.
  struct Case {
    int speedup;
    long hold;
    const char *times;
  } cases[] = {
      {1, 2600, "rep at 1020 1530 2040 2550 2600 \n"},
      {1, 500, "rep at 500 \n"},
      {2, 1300, "rep at 520 780 1040 1300 1300 \n"},
  };
  // Each case loads afresh, so each runs in a process of its own.
  for (const Case &c : cases) {
    EXPECT_EXIT(
        {
          load("SPEEDUP (" + std::to_string(c.speedup) + ")\n" + kPanel);
          headless_press(20, 60);
          headless_wait(c.hold);
          headless_release(20, 60);
          run();
          std::fprintf(stderr, "rep at ");
          for (const Call &k : callsof("rep"))
            std::fprintf(stderr, "%ld%s ", k.clock, k.name == "rep" ? "" : "(bad name)");
          std::fprintf(stderr, "\n");
          std::exit(0);
        },
        testing::ExitedWithCode(0), quoteregex(c.times))
        << "speedup " << c.speedup << " hold " << c.hold;
  }
}

TEST_F(RuntimeTest, AutoRepeatSpeedsUpAfterFourAndEightCalls) {
  load(kPanel);
  headless_press(20, 60);
  headless_wait(4000);
  run();
  std::vector<Call> rep = callsof("rep");
  ASSERT_GE(rep.size(), 12u);
  std::vector<long> gaps;
  for (size_t i = 1; i < rep.size(); i++) gaps.push_back(rep[i].clock - rep[i - 1].clock);
  EXPECT_EQ(std::vector<long>(gaps.begin(), gaps.begin() + 11),
            (std::vector<long>{510, 510, 510, 510, 210, 210, 210, 210, 10, 10, 10}));
}

TEST_F(RuntimeTest, DragAreaClickAndDragCodes) {
  load(kPanel);
  headless_move(250, 150);
  headless_click(250, 150);
  run();
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].code, 4);
  EXPECT_EQ(calls()[0].name, "");
  EXPECT_EQ(calls()[1].code, 5);
  EXPECT_EQ(calls()[1].name, "d");
  EXPECT_EQ(calls()[1].x, 50);
  EXPECT_EQ(calls()[1].y, 50);

  calls().clear();
  headless_press(250, 150);
  headless_move(260, 150);
  headless_wait(30);  // ticks at rest send nothing
  headless_move(270, 155);
  headless_move(400, 400);
  headless_move(410, 410);
  headless_release(420, 420);
  run();
  struct Expect {
    int code, x, y;
    const char *name;
  } expect[] = {{1, 60, 50, ""}, {4, 60, 50, ""},     {2, 70, 55, ""},
                {4, 70, 55, ""}, {6, 200, 300, ""}, {3, 220, 320, "d"}};
  ASSERT_EQ(calls().size(), std::size(expect));
  for (size_t i = 0; i < std::size(expect); i++) {
    EXPECT_EQ(calls()[i].code, expect[i].code) << i;
    EXPECT_EQ(calls()[i].x, expect[i].x) << i;
    EXPECT_EQ(calls()[i].y, expect[i].y) << i;
    EXPECT_EQ(calls()[i].name, expect[i].name) << i;
  }
}

TEST_F(RuntimeTest, DragAreasBelowTheTopLevelAreDroppedSilently) {
  load(kPanel);
  headless_move(250, 150);
  run();
  CVopenwindow("dlg", 0, 1);
  headless_move(260, 150);
  headless_move(500, 400);
  run();
  EXPECT_EQ(calls().size(), 1u);  // only the first code 4
}

TEST_F(RuntimeTest, InactiveAndHiddenDragAreasAreTracked) {
  load("WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
       "DRAGAREA (off 10 10 50 50 white drag 0)\n"
       "DRAGAREA (hid 10 10 50 50 white drag -1)\n");
  headless_move(20, 20);
  headless_click(20, 20);
  run();
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].code, 4);
  EXPECT_EQ(calls()[1].code, 4);
  EXPECT_EQ(headless_beeps(), 1);  // but neither can be pressed
}

std::string dragareas(int n) {
  std::string s = "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n";
  for (int i = 0; i < n; i++)
    s += "DRAGAREA (d" + std::to_string(i) + " 10 10 100 100 white drag 1)\n";
  return s;
}

TEST_F(RuntimeTest, TenOverlappingDragAreasAreTracked) {
  load(dragareas(10));
  headless_move(50, 50);
  headless_move(51, 51);
  headless_move(300, 300);
  run();
  EXPECT_EQ(calls().size(), 30u);
  EXPECT_EQ(calls()[29].code, 6);
}

TEST_F(RuntimeTest, AnEleventhOverlappingDragAreaIsFatal) {
  EXPECT_FATAL(
      {
        load(dragareas(11));
        headless_move(50, 50);
        run();
      },
      "Max = |10|\n");
  EXPECT_NE(errorlog().find("processmouseinside: Too many overlapping drag areas.Max = |10|\n"),
            std::string::npos);
}

TEST_F(RuntimeTest, ChoosingFromAPopup) {
  load(kPanel);
  headless_click(20, 100);  // opens "menu" after running its command
  run();
  EXPECT_EQ(openpopup, 0);
  EXPECT_EQ(commandsrun(), Strings{"menu:mb"});
  headless_press(20, 20);  // presses find no button while the menu is open
  run();
  EXPECT_EQ(headless_beeps(), 0);
  headless_release(110, 325);  // "Off" is inactive
  run();
  EXPECT_EQ(headless_beeps(), 1);
  EXPECT_EQ(openpopup, 0);
  headless_click(110, 310);
  run();
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(commandsrun(), (Strings{"menu:mb", "pick:one"}));
  EXPECT_EQ(toplevel, 1);
}

TEST_F(RuntimeTest, CheckedPopupStaysOpenAndCancelCallsItsFunction) {
  load(kPanel);
  CVredrawall();
  std::vector<uint8_t> before = screen();
  headless_click(20, 130);
  headless_click(310, 310);  // toggles "x" on
  run();
  EXPECT_EQ(openpopup, 1);
  EXPECT_EQ(Popups[1].item[0].checked, 1);
  EXPECT_GT(count(8, 301, 303, 12, 15), 0);  // its "*"
  headless_click(310, 310);                  // and off again
  run();
  EXPECT_EQ(Popups[1].item[0].checked, 0);
  EXPECT_EQ(openpopup, 1);
  headless_click(600, 450);  // outside: the cancel path
  run();
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(commandsrun(), (Strings{"check:cb", "check:x", "check:x", "cancel:"}));
  EXPECT_EQ(screen(), before);
}

TEST_F(RuntimeTest, ReleaseOnThePopupsTopEdgeCancels) {
  load(kPanel);
  Popups[0].func = rttable[4].func;  // "cancel"
  headless_click(20, 100);
  headless_click(110, 301);
  run();
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(commandsrun(), (Strings{"menu:mb", "cancel:"}));
}

TEST_F(RuntimeTest, AnItemWithoutFunctionKeepsTheMenuOpen) {
  load(kPanel);
  Popups[0].item[0].func = nullptr;
  headless_click(20, 100);
  headless_click(110, 310);
  run();
  EXPECT_EQ(openpopup, 0);
  EXPECT_EQ(headless_beeps(), 0);
}

TEST_F(RuntimeTest, RepaintDrawsTheOpenPopupOverEverything) {
  load(kPanel);
  headless_click(20, 100);
  run();
  std::vector<uint8_t> withmenu = screen();
  CVsetwindow("dlg");
  CVPsetcolor(0);
  CVPsetclip(0, 0, 640, 480);
  CVPfillrect(0, 0, 640, 480);
  CVPsetcolor(13);
  headless_redraw();
  run();
  // The pointer is not over the menu, so no band differs from the first drawing.
  EXPECT_EQ(screen(), withmenu);
  EXPECT_EQ(CVPgetcolor(), 13);
  EXPECT_EQ(curwin, 1);
  EXPECT_EQ(bstoreused[1], 1);
}

TEST_F(RuntimeTest, KeysGoToTheKeyHookRelativeToTheCurrentWindow) {
  load(kPanel);
  CVsetwindow("dlg");
  keyhook = keyrecorder;
  headless_move(450, 130);
  headless_key('a');
  headless_key(20);  // Control-T
  headless_key(8);
  run();
  ASSERT_EQ(callsof("key").size(), 2u);
  EXPECT_EQ(callsof("key")[0].code, 'a');
  EXPECT_EQ(callsof("key")[0].x, 50);
  EXPECT_EQ(callsof("key")[0].y, 30);
  EXPECT_EQ(callsof("key")[1].code, 8);
}

TEST_F(RuntimeTest, ControlQEndsTheProgram) {
  EXPECT_FATAL(
      {
        load(kPanel);
        headless_key(17);
        run();
      },
      "Program terminated by the user pressing 'Control-Q'.\n");
}

TEST_F(RuntimeTest, EnabledFunctionsRunAfterEveryEvent) {
  load("FUNCTION (every 0 1)\nFUNCTION (other 5 0 7)\n" + std::string(kPanel));
  headless_move(33, 44);
  headless_wait(20);
  run();
  // The first repaint, the move and two ticks.
  ASSERT_EQ(callsof("every").size(), 4u);
  EXPECT_TRUE(callsof("other").empty());
  Call last = callsof("every").back();
  EXPECT_EQ(last.name, "");
  EXPECT_EQ(last.x, 33);
  EXPECT_EQ(last.y, 44);
  EXPECT_EQ(last.code, 0);
  CVdisablefunction("EVERY");
  headless_wait(20);
  run();
  EXPECT_EQ(callsof("every").size(), 4u);
}
