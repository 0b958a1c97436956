// Popup menus: height and rows, drawing over slot 1 and putting back, the
// hover band, check marks.
#include "runtime_fixture.h"
#include "runtime.h"

namespace {
// Items of states 1, hidden and 0; the second popup has checks.
const char *kMenus =
    "HIGHLIGHT (yellow)\n"
    "POPUP (menu 100 100 red blue white black 0)\n"
    "PLABEL (one 1 pick |One|)\n"
    "PLABEL (gone -1 pick |Gone|)\n"
    "PLABEL (off 0 pick |Off|)\n"
    "POPUP (check 300 100 white red blue black 1 cancel)\n"
    "PLABEL (x 1 check |Ex|)\n"
    "PLABEL (y 1 check |Why| 1)\n"
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "WINDOW (side 400 300 100 100 black white black 1 1 0)\n";

}  // namespace

TEST_F(RuntimeTest, PopupHeightCountsVisibleItems) {
  load(kMenus);
  CVopenpopup(0);
  EXPECT_EQ(Popups[0].h, 37);
  struct Case {
    int dy, item;  // y below the popup's top, item index
  } cases[] = {{-20, -1}, {0, 0}, {2, 0}, {17, 0}, {18, 2}, {20, 2}, {32, 2}, {33, -1}};
  for (const Case &c : cases) EXPECT_EQ(CVmenuitemat(100 + c.dy, 0), c.item) << c.dy;
  EXPECT_EQ(CVmenurow(120, 0), 1);
}

TEST_F(RuntimeTest, OpeningAndClosingAPopup) {
  load(kMenus);
  CVredrawall();
  std::vector<uint8_t> before = screen();
  CVsetwindow("side");
  CVPsetcolor(9);
  CVopenpopup(0);
  EXPECT_EQ(openpopup, 0);
  EXPECT_EQ(Popups[0].active, 1);
  EXPECT_EQ(toplevel, 2);
  EXPECT_EQ(bstoreused[1], 1);
  EXPECT_EQ(CVPgetcolor(), 9);
  // Outline, fill, and the two visible rows: "One" active, "Off" inactive.
  EXPECT_EQ(px(100, 100), 0);
  EXPECT_EQ(px(100 + Popups[0].w - 1, 136), 0);
  EXPECT_EQ(px(101, 101), 1);
  Point one = textorigin(8, 101, 101, Popups[0].w - 2, 17, "One", 15);
  EXPECT_EQ(one.x, 106);
  EXPECT_EQ(one.y, 115);
  Point off = textorigin(10, 101, 118, Popups[0].w - 2, 17, "Off", 15);
  EXPECT_EQ(off.x, 106);
  EXPECT_EQ(off.y, 130);

  CVclosepopup();
  EXPECT_EQ(openpopup, -1);
  EXPECT_EQ(Popups[0].active, 0);
  EXPECT_EQ(toplevel, 1);
  EXPECT_EQ(bstoreused[1], 0);
  EXPECT_EQ(curwin, 1);
  EXPECT_EQ(screen(), before);
  CVclosepopup();  // none open: nothing happens
  EXPECT_EQ(toplevel, 1);
}

TEST_F(RuntimeTest, CheckColumnAndMarks) {
  load(kMenus);
  CVopenpopup(1);
  // Texts start after the 10-pixel check column; "*" marks the checked item.
  EXPECT_EQ(textorigin(8, 301, 101, Popups[1].w - 2, 17, "Ex", 15).x, 316);
  Bounds mark = bounds(8, 301, 118, 10, 17);
  EXPECT_FALSE(mark.empty());
  EXPECT_GE(mark.x0, 306);
  EXPECT_EQ(count(8, 301, 103, 14, 15), 0);

  CVtogglecheck(1, 0, 12);  // pointer elsewhere: the band takes the given colour
  EXPECT_EQ(Popups[1].item[0].checked, 1);
  EXPECT_TRUE(all(12, 301, 103, Popups[1].w - 2, 1));
  EXPECT_GT(count(8, 301, 103, 14, 15), 0);
  CVtogglecheck(1, 0, 1);
  EXPECT_EQ(Popups[1].item[0].checked, 0);
  EXPECT_EQ(count(8, 301, 103, 14, 15), 0);

  // The band under the pointer takes the highlight colour.
  send(CVTICK, 320, 120);
  CVtogglecheck(1, 1, 12);
  EXPECT_EQ(Popups[1].item[1].checked, 0);
  EXPECT_EQ(px(302, 118), 11);

  // A closed popup only changes its record.
  CVclosepopup();
  std::vector<uint8_t> closed = screen();
  CVtogglecheck(1, 1, 12);
  EXPECT_EQ(Popups[1].item[1].checked, 1);
  EXPECT_EQ(screen(), closed);
}

TEST_F(RuntimeTest, HoverBandFollowsThePointer) {
  load(kMenus);
  CVopenpopup(0);
  int w = Popups[0].w;
  send(CVTICK, 110, 108);  // row 0
  EXPECT_EQ(count(11, 101, 103, w - 2, 15) + count(8, 101, 103, w - 2, 15), (w - 2) * 15);
  EXPECT_GT(count(8, 101, 103, w - 2, 15), 0);  // the text drawn again over the band
  EXPECT_EQ(px(100, 103), 0);                   // outline untouched
  EXPECT_EQ(count(11, 101, 118, w - 2, 15), 0);
  send(CVTICK, 110, 125);  // row 1: row 0 back to the background
  EXPECT_EQ(count(11, 101, 103, w - 2, 15), 0);
  EXPECT_EQ(count(1, 101, 103, w - 2, 15) + count(8, 101, 103, w - 2, 15), (w - 2) * 15);
  EXPECT_GT(count(11, 101, 118, w - 2, 15), 0);
  send(CVTICK, 50, 50);  // off the menu
  EXPECT_EQ(count(11, 100, 100, w, 37), 0);
}
