// Windows: inside and clip, border ring, graphics, levels, modal locking,
// backing store and its fatal messages.
#include "runtime_fixture.h"
#include "runtime.h"

namespace {
// red = 8, green = 9, blue = 10, yellow = 11, cyan = 12, magenta = 13.
const char *kTwoWindows =
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "WINDOW (a 20 20 200 100 black white black 1 1 0)\n"
    "BUTTON (aon |On| 10 10 60 20 red blue white push 0 1 0 left)\n"
    "BUTTON (aoff |Off| 10 40 60 20 red blue white push 0 0 0 left)\n"
    "DRAGAREA (adrag 100 10 50 50 white drag 1)\n"
    "WINDOW (b 300 20 200 100 black white black 1 1 0)\n"
    "BUTTON (bon |On| 10 10 60 20 red blue white push 0 1 0 left)\n"
    "WINDOW (dlg 100 200 300 100 black yellow black 2 0 2)\n"
    "BUTTON (ok |OK| 10 10 60 20 red blue white push 0 1 0 left)\n";

int8_t state(int w, int b) { return Win[w].wb[b].state; }
}  // namespace

TEST_F(RuntimeTest, WindowRingInsideAndClip) {
  load("WINDOW (w 100 50 200 100 black yellow red 2 1 0)\n");
  CVdrawwindow(0);
  // Two one-pixel outlines make the ring; the inside is columns 102..297, rows 52..147.
  EXPECT_TRUE(all(8, 100, 50, 200, 2));
  EXPECT_TRUE(all(8, 100, 148, 200, 2));
  EXPECT_TRUE(all(8, 100, 50, 2, 100));
  EXPECT_TRUE(all(8, 298, 50, 2, 100));
  EXPECT_TRUE(all(11, 102, 52, 196, 96));
  EXPECT_EQ(count(8, 100, 50, 200, 100), 200 * 100 - 196 * 96);

  CVsetwindow("W");  // any case
  EXPECT_EQ(curwin, 0);
  CVPsetcolor(9);
  CVPfillrect(0, 0, 640, 480);
  EXPECT_EQ(count(9, 0, 0, 640, 480), 196 * 96);
  EXPECT_TRUE(all(9, 102, 52, 196, 96));
}

TEST_F(RuntimeTest, GraphicsOfEveryKind) {
  load("WINDOW (w 10 20 300 200 black white black 0 1 0)\n"
       "LINE (5 5 45 5 1 red)\n"         // kind 1, horizontal
       "LINE (5 10 45 10 2 green)\n"     // kind 2, beside it one row down
       "LINE (60 5 60 45 3 blue)\n"      // kind 2, vertical: one column right
       "RECT (80 5 20 10 cyan 1 fill)\n"
       "RECT (110 5 20 10 magenta 1 hollow)\n"
       "RECT (140 5 20 10 orange 2 hollow)\n"
       "RECT (170 5 20 10 navy 2 FILL)\n"
       "LABEL (20 100 red |Shadow| blue)\n"
       "LABELS (120 100 green |Plain|)\n");
  CVdrawwindow(0);
  EXPECT_TRUE(all(8, 15, 25, 40, 1));
  EXPECT_EQ(px(55, 25), 1);  // the end point is left out
  EXPECT_TRUE(all(9, 15, 30, 40, 2));
  EXPECT_EQ(count(9, 10, 20, 300, 40), 80);
  EXPECT_TRUE(all(10, 70, 25, 2, 40));
  EXPECT_TRUE(all(12, 90, 25, 20, 10));
  EXPECT_EQ(count(13, 120, 25, 20, 10), 2 * 20 + 2 * 8);
  EXPECT_EQ(px(125, 30), 1);
  EXPECT_EQ(count(14, 150, 25, 20, 10), (2 * 20 + 2 * 8) + (2 * 18 + 2 * 6));
  EXPECT_EQ(px(155, 29), 1);
  EXPECT_TRUE(all(15, 180, 25, 20, 10));

  // A label's baseline is its own (x, y); the shadow lies one pixel right and below.
  Point text = textorigin(8, 10, 90, 110, 50, "Shadow", 15);
  EXPECT_EQ(text.x, 30);
  EXPECT_EQ(text.y, 120);
  Bounds red = bounds(8, 10, 90, 110, 50), blue = bounds(10, 10, 90, 110, 50);
  EXPECT_EQ(blue.x1, red.x1 + 1);
  EXPECT_EQ(blue.y1, red.y1 + 1);
  Point plain = textorigin(9, 120, 90, 100, 50, "Plain", 10);
  EXPECT_EQ(plain.x, 130);
  EXPECT_EQ(plain.y, 120);
}

TEST_F(RuntimeTest, RedrawAllPaintsLowerLevelsFirst) {
  // Window "top" comes first in the file but lies on level 2.
  load("WINDOW (top 50 50 100 100 black red black 0 0 0)\n"
       "WINDOW (under 0 0 200 200 black green black 0 1 0)\n");
  CVopenwindow("top", 0, 1);
  CVPsetcolor(0);
  CVPsetclip(0, 0, 640, 480);
  CVPfillrect(0, 0, 640, 480);
  CVredrawall();
  EXPECT_TRUE(all(8, 50, 50, 100, 100));
  EXPECT_EQ(count(9, 0, 0, 200, 200), 200 * 200 - 100 * 100);
}

TEST_F(RuntimeTest, ModalWindowLocksTheLevelBelow) {
  load(kTwoWindows);
  CVredrawall();
  Point on = textorigin(8, 30, 30, 60, 20, "On", 15);
  CVopenwindow("dlg", 0, 1);
  EXPECT_EQ(toplevel, 2);
  EXPECT_EQ(Win[3].level, 2);
  EXPECT_EQ(Win[3].modal, 1);
  EXPECT_EQ(state(1, 0), -2);
  EXPECT_EQ(state(1, 1), 0);   // inactive stays inactive
  EXPECT_EQ(state(1, 2), 1);   // drag areas are left alone
  EXPECT_EQ(state(2, 0), -2);
  EXPECT_EQ(state(3, 0), 1);
  // Relabelled in the inactive colour at the same place.
  EXPECT_EQ(count(8, 30, 30, 60, 20), 0);
  Point off = textorigin(10, 30, 30, 60, 20, "On", 15);
  EXPECT_EQ(off.x, on.x);
  EXPECT_EQ(off.y, on.y);

  // Only the top level's buttons can be pressed now.
  send(CVTICK, 40, 40);
  send(CVBUTTONDOWN, 40, 40);
  send(CVBUTTONUP, 40, 40);
  EXPECT_EQ(headless_beeps(), 1);
  EXPECT_TRUE(calls().empty());

  CVclosewindow("dlg");
  EXPECT_EQ(toplevel, 1);
  EXPECT_EQ(Win[3].level, 0);
  EXPECT_EQ(state(1, 0), 1);
  EXPECT_EQ(state(1, 1), 0);
  EXPECT_EQ(state(2, 0), 1);
  EXPECT_GT(count(8, 30, 30, 60, 20), 0);
  EXPECT_EQ(curwin, 0);
}

TEST_F(RuntimeTest, ActivateWindowPutsItOnTopWithoutDrawing) {
  load(kTwoWindows);
  CVredrawall();  // labels are rewritten only in windows on the screen
  CVopenwindow("dlg", 0, 1);
  CVPsetcolor(0);
  CVPsetclip(0, 0, 640, 480);
  CVPfillrect(0, 0, 640, 480);
  CVactivatewindow("a");
  EXPECT_EQ(Win[1].level, 2);
  EXPECT_EQ(state(1, 0), 1);
  EXPECT_EQ(state(1, 1), 0);
  EXPECT_EQ(state(2, 0), -2);
  // Only the reactivated label was written.
  EXPECT_GT(count(8, 30, 30, 60, 20), 0);
  EXPECT_EQ(count(0, 0, 0, 640, 480) + count(8, 30, 30, 60, 20), 640 * 480);
}

TEST_F(RuntimeTest, ClosingAWindowThatIsNotOpen) {
  load(kTwoWindows);
  CVredrawall();
  std::vector<uint8_t> before = screen();
  CVsetwindow("b");
  CVclosewindow("dlg");
  EXPECT_EQ(curwin, 0);
  EXPECT_EQ(toplevel, 1);
  EXPECT_EQ(screen(), before);
  CVredrawwindow("dlg");  // closed: nothing drawn
  EXPECT_EQ(screen(), before);
}

TEST_F(RuntimeTest, BackingStorePutsBackWhatTheWindowCovered) {
  load(kTwoWindows);
  CVredrawall();
  std::vector<uint8_t> before = screen();
  CVopenwindow("dlg", 1, 0);
  EXPECT_EQ(bstoreused[2], 1);
  EXPECT_TRUE(all(11, 102, 202, 5, 5));
  CVclosewindow("dlg");
  EXPECT_EQ(bstoreused[2], 0);
  EXPECT_EQ(screen(), before);

  // Without the backing store the window stays on the screen after closing.
  CVopenwindow("dlg", 0, 0);
  CVclosewindow("dlg");
  EXPECT_TRUE(all(11, 102, 202, 5, 5));
}

TEST_F(RuntimeTest, BackingStoreFatalErrors) {
  EXPECT_FATAL(
      {
        load(kTwoWindows);
        CVopenwindow("dlg", 1, 0);
        CVopenwindow("dlg", 1, 0);
      },
      "Error - backing store 2 is already occupied.\n");
  EXPECT_FATAL(
      {
        load(kTwoWindows, 0);
        CVopenwindow("dlg", 1, 0);
      },
      "Error - interface was not initialized withbacking store.\n"
      "In CVinterfaceinit, pass BSTORE as the bstore argument.\n");
  EXPECT_FATAL(
      {
        load(kTwoWindows);
        CVopenwindow("nosuch", 0, 0);
      },
      "getname: Couldn't find |window| named |nosuch|\n");
}

// The platform refuses a slot that still holds an image, whatever the
// occupied flags say.
TEST_F(RuntimeTest, PlatformRefusingToSaveIsFatal) {
  load(kTwoWindows);
  EXPECT_FATAL(
      {
        CVPsavestore(2, 0, 0, 10, 10);
        CVopenwindow("dlg", 1, 0);
      },
      "Error backing Window |dlg| to b-store (0): 100 200 300 100\n");
}

TEST_F(RuntimeTest, PlatformRefusingToSaveAPopupIsFatal) {
  load("POPUP (m 10 10 black dgray white black 0)\n"
       "PLABEL (one 1 pick |One|)\n"
       "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n");
  // 34 wide: bold "One" (10 7 7) and 10 of margins; 22 high: one row of 15
  // and 7 of margins.
  EXPECT_FATAL(
      {
        CVPsavestore(1, 0, 0, 10, 10);
        CVopenpopup(0);
      },
      "Error putting Popupwindow into backing store: 10 10 34 22\n");
}

TEST_F(RuntimeTest, WithoutBstoreArgumentWindowsOpenUnsaved) {
  load(kTwoWindows, 0);
  CVopenwindow("dlg", 0, 0);
  EXPECT_EQ(Win[3].usebstore, 0);
  EXPECT_EQ(Win[3].level, 1);
}

TEST_F(RuntimeTest, PopupOverOccupiedSlotOneIsFatal) {
  const char *text =
      "POPUP (m 10 10 black dgray white black 0)\n"
      "PLABEL (one 1 pick |One|)\n"
      "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
      "WINDOW (w 100 100 100 100 black white black 1 0 1)\n";
  EXPECT_FATAL(
      {
        load(text);
        CVopenwindow("w", 1, 0);
        CVopenpopup(0);
      },
      "Error - bstore 1 is already occupied.\n");
  EXPECT_FATAL(
      {
        load(text);
        CVopenpopup(0);
        CVopenpopup(0);
      },
      "Error - bstore 1 is already occupied.\n");
}
