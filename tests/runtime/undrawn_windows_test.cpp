// Windows that are open but have not been drawn yet (an application may
// hold back its first repaint, as the login does): a modal window opened and
// closed over them changes their buttons' states but draws nothing of them.
#include "runtime_fixture.h"
#include "runtime.h"

namespace {

const char *kOpenUndrawn =
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "BUTTON (menu |Menu| 10 5 60 20 red blue white push 1 1 0 left)\n"
    "WINDOW (a 20 40 200 100 black white black 1 1 0)\n"
    "BUTTON (aon |On| 10 10 60 20 red blue white push 0 1 0 left)\n"
    "BUTTONS (arrow |Up\\^| 10 40 60 20 red blue white push 1 1 0 center)\n"
    "WINDOW (dlg 100 200 300 100 black yellow black 2 0 0)\n"
    "BUTTON (ok |OK| 10 10 60 20 red blue white push 0 1 0 left)\n";

const int DLG_X = 100, DLG_Y = 200, DLG_W = 300, DLG_H = 100;

// Pixels outside the dialog's rectangle that are not black.
int ink_outside_dialog() {
  int n = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      bool in = x >= DLG_X && x < DLG_X + DLG_W && y >= DLG_Y && y < DLG_Y + DLG_H;
      n += !in && headless_pixel(x, y) != 0;
    }
  return n;
}

int8_t state(int w, int b) { return Win[w].wb[b].state; }

TEST_F(RuntimeTest, ModalOverUndrawnWindowsDrawsOnlyItself) {
  load(kOpenUndrawn);
  ASSERT_EQ(ink_outside_dialog(), 0);
  CVopenwindow("dlg", 0, 1);
  EXPECT_EQ(state(0, 0), -2);
  EXPECT_EQ(state(1, 0), -2);
  EXPECT_EQ(state(1, 1), -2);
  EXPECT_EQ(ink_outside_dialog(), 0) << "no label of the windows beneath";
  EXPECT_GT(count(11, DLG_X, DLG_Y, DLG_W, DLG_H), 0) << "the dialog is drawn in yellow";
  CVclosewindow("dlg");
  EXPECT_EQ(state(0, 0), 1);
  EXPECT_EQ(state(1, 0), 1);
  EXPECT_EQ(ink_outside_dialog(), 0);

  // Once drawn, they are relabelled as before.
  CVredrawall();
  CVopenwindow("dlg", 0, 1);
  EXPECT_EQ(count(8, 30, 50, 60, 20), 0) << "the label left its active colour";
  EXPECT_GT(count(10, 30, 50, 60, 20), 0) << "for its inactive one";
}

}  // namespace
