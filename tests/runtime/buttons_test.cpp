// Buttons: face and bevel, label placement and baselines, two-line labels,
// arrows, the struck-through inactive look, pressed looks, state by name.
#include "runtime_fixture.h"
#include "runtime.h"

namespace {
// Colours: 0 black, 1 white, 3 mgray, 4 lgray, 8 red, 9 green, 10 blue,
// 11 yellow, 12 cyan, 13 magenta.
const char *kLook = "BUTTONSTUFF (magenta 1 yellow green)\n";

std::string window(const std::string &buttons) {
  return std::string(kLook) + "WINDOW (w 100 100 400 300 black lgray black 0 1 0)\n" + buttons;
}

}  // namespace

TEST_F(RuntimeTest, OneLineBaselineIsCentredWithTheOddPixelBelow) {
  load(window("BUTTON (h20 |H| 10 10 60 20 red blue white push 0 1 0 left)\n"
              "BUTTON (h21 |H| 80 10 60 21 red blue white push 0 1 0 left)\n"
              "BUTTON (h15 |H| 150 10 60 15 red blue white push 0 1 0 left)\n"
              "BUTTON (h10 |H| 220 10 60 10 red blue white push 0 1 0 left)\n"
              "BUTTONS (r20 |H| 290 10 60 20 red blue white push 0 1 0 left)\n"));
  CVPsetfont(15);
  ASSERT_EQ(CVPfontascent(), 11) << "not the 12-pixel bitmap Helvetica the tests are given";
  CVdrawwindow(0);
  struct Case {
    int x, h, font, baseline;  // baseline below the button's top
  } cases[] = {{110, 20, 15, 16}, {180, 21, 15, 16}, {250, 15, 15, 13}, {320, 10, 15, 12},
               {390, 20, 10, 16}};
  for (const Case &c : cases) {
    Point o = textorigin(8, c.x, 105, 60, 40, "H", c.font);
    EXPECT_EQ(o.y - 110, c.baseline) << "height " << c.h;
    EXPECT_EQ(o.x, c.x + 5) << "height " << c.h;
  }
}

TEST_F(RuntimeTest, LabelPlacementByAlignment) {
  load(window("BUTTON (l |Hello| 10 10 60 20 red blue white push 0 1 0 left)\n"
              "BUTTON (r |Hello| 10 40 60 20 red blue white push 0 1 0 right)\n"
              "BUTTON (c |Hello| 10 70 60 20 red blue white push 0 1 0 center)\n"
              "BUTTON (x |Hello| 10 100 60 20 red blue white push 0 1 0 Centre)\n"));
  CVdrawwindow(0);
  // Buttons at x 110, 60 wide; bold "Hello" is 29 wide (9 7 3 3 7).
  EXPECT_EQ(textorigin(8, 110, 110, 60, 20, "Hello", 15).x, 115);  // 110 + 5
  EXPECT_EQ(textorigin(8, 110, 140, 60, 20, "Hello", 15).x, 135);  // 110 + 60 - 29 - 6
  EXPECT_EQ(textorigin(8, 110, 170, 60, 20, "Hello", 15).x, 125);  // 110 + (60 - 29) / 2
  EXPECT_EQ(textorigin(8, 110, 200, 60, 20, "Hello", 15).x, 125);
}

TEST_F(RuntimeTest, TwoLineLabelsAndNoText) {
  load(window("BUTTON (two |Hi@Lo| 10 10 80 30 red blue white push 0 1 0 right)\n"
              "BUTTON (none |@@| 10 50 80 30 red blue cyan push 1 1 0 left)\n"));
  CVdrawwindow(0);
  // A 30-pixel button at y 110 holds two lines of ascent 11: the first
  // baseline is 110 + 11 + (30 - 22 - 2) / 2 = 124, the second 11 below.
  // Right-aligned in 80 pixels from x 110: bold "Hi" is 12 wide (9 3),
  // "Lo" 14 (7 7), so they start at 190 - 12 - 6 and 190 - 14 - 6.
  Point hi = textorigin(8, 110, 110, 80, 15, "Hi", 15);
  EXPECT_EQ(hi.y, 124);
  EXPECT_EQ(hi.x, 172);
  Point lo = textorigin(8, 110, 125, 80, 15, "Lo", 15);
  EXPECT_EQ(lo.y, 135);
  EXPECT_EQ(lo.x, 170);
  // "@@" has a face and a bevel but no text.
  EXPECT_EQ(count(8, 110, 150, 80, 30), 0);
  EXPECT_EQ(count(10, 110, 150, 80, 30), 0);
  EXPECT_GT(count(12, 110, 150, 80, 30), 0);
}

TEST_F(RuntimeTest, ArrowsFillTheirBoxAndPointTheFileWay) {
  // 30 x 30 buttons: the box is 22 x 22, inset by 4.
  load(window("BUTTON (up |\\^| 10 10 30 30 red blue white push 0 1 0 center)\n"
              "BUTTON (down |\\v| 50 10 30 30 red blue white push 0 1 0 center)\n"
              "BUTTON (lt |\\<| 90 10 30 30 red blue white push 0 1 0 center)\n"
              "BUTTON (gt |\\>| 130 10 30 30 red blue white push 0 1 0 center)\n"));
  CVdrawwindow(0);
  struct Case {
    int x;
    bool vertical;    // the point is on the top or bottom, else left or right
    bool pointfirst;  // the point is on the top or left side
  } cases[] = {{110, true, true}, {150, true, false}, {190, false, false}, {230, false, true}};
  for (const Case &c : cases) {
    Bounds b = bounds(8, c.x, 110, 30, 30);
    ASSERT_FALSE(b.empty()) << c.x;
    EXPECT_GE(b.x0, c.x + 4);
    EXPECT_LE(b.x1, c.x + 26);
    EXPECT_GE(b.y0, 114);
    EXPECT_LE(b.y1, 136);
    EXPECT_GE(b.x1 - b.x0, 20);
    EXPECT_GE(b.y1 - b.y0, 20);
    int firstedge = c.vertical ? count(8, c.x, b.y0, 30, 1) : count(8, b.x0, 110, 1, 30);
    int lastedge = c.vertical ? count(8, c.x, b.y1, 30, 1) : count(8, b.x1, 110, 1, 30);
    if (c.pointfirst) {
      EXPECT_LT(firstedge * 4, lastedge) << c.x;
    } else {
      EXPECT_LT(lastedge * 4, firstedge) << c.x;
    }
  }
}

TEST_F(RuntimeTest, ArrowFollowsTheTextOfItsLabel) {
  load(window("BUTTON (t |Hi\\v| 10 10 60 30 red blue white push 0 1 0 left)\n"));
  CVdrawwindow(0);
  // The box is 52 x 22, so the 22-pixel arrow sits 15 + 4 pixels after the
  // text, which starts at 115 and is 12 wide (9 3): 115 + 12 + 19 = 146.
  const int left = 146;
  Bounds arrow = bounds(8, left - 1, 110, 110 + 60 - left + 1, 30);
  EXPECT_GE(arrow.x0, left);
  EXPECT_LE(arrow.x1, left + 22);
  EXPECT_GE(arrow.y0, 114);
}

TEST_F(RuntimeTest, RaisedBevelAndPressedLook) {
  load(window("BUTTON (b |@@| 10 10 60 20 red blue cyan push 1 1 0 left)\n"
              "BUTTON (flat |Flat| 10 40 60 20 red blue cyan push 0 1 0 left)\n"));
  CVdrawwindow(0);
  const int L = 110, T = 110, W = 60, H = 20;
  struct Case {
    int x, y, normal, pressed;
  } cases[] = {
      {L, T, 13, 13},                  {L + W - 1, T + H - 1, 13, 13},
      {L + 1, T + 1, 11, 9},           {L + 20, T + 1, 11, 9},
      {L + 1, T + 10, 11, 9},          {L + 20, T + H - 2, 9, 11},
      {L + W - 2, T + 10, 9, 11},      {L + W - 2, T + 1, 3, 1},
      {L + 1, T + H - 1, 1, 3},        {L + W - 2, T + H - 2, 12, 12},
      {L + 20, T + 10, 12, 12},
  };
  std::vector<uint8_t> normal = screen();
  for (const Case &c : cases) EXPECT_EQ(px(c.x, c.y), c.normal) << c.x << "," << c.y;
  CVselectwindow(0);
  CVPsetcolor(5);
  CVPsetfont(10);
  CVPsetlinewidth(1);
  CVpressbutton(0, 0);
  for (const Case &c : cases) EXPECT_EQ(px(c.x, c.y), c.pressed) << c.x << "," << c.y;
  EXPECT_EQ(CVPgetcolor(), 5);
  EXPECT_EQ(CVPgetfont(), 10);
  CVreleasebutton(0, 0);
  EXPECT_EQ(screen(), normal);
  CVpressbutton(0, 1);  // not raised: no pressed look
  EXPECT_EQ(screen(), normal);
}

TEST_F(RuntimeTest, InactiveRaisedButtonsAreStruckThrough) {
  load(window("BUTTON (raised |Off| 10 10 60 20 red blue cyan push 1 0 0 left)\n"
              "BUTTON (flat |Off| 10 40 60 20 red blue cyan push 0 0 0 left)\n"
              "BUTTON (active |On| 10 70 60 20 red blue cyan push 1 1 0 left)\n"));
  CVdrawwindow(0);
  // The stroke runs from the bottom-left corner to the top-right one.
  EXPECT_EQ(px(110, 129), 13);
  EXPECT_GE(count(13, 112, 112, 56, 16), 40);
  EXPECT_EQ(count(13, 110, 140, 60, 20), 0);
  EXPECT_EQ(count(13, 112, 172, 56, 16), 0);
  EXPECT_GT(count(10, 110, 110, 60, 20), 0);  // label in offcolor
  EXPECT_EQ(count(8, 110, 110, 60, 20), 0);
}

TEST_F(RuntimeTest, StateByName) {
  load(window("BUTTON (b |Name| 10 10 60 20 red blue cyan push 1 1 0 left)\n") +
       "WINDOW (other 0 0 50 50 black white black 0 1 0)\n");
  CVdrawwindow(0);
  std::vector<uint8_t> drawn = screen();
  CVsetwindow("other");
  CVdisablebutton("W", "B", 0);
  EXPECT_EQ(Win[0].wb[0].state, 0);
  EXPECT_EQ(curwin, 0);
  EXPECT_EQ(screen(), drawn);  // the new look waits for the next redraw
  CVdisablebutton("w", "b", 1);
  EXPECT_EQ(count(8, 110, 110, 60, 20), 0);
  EXPECT_GT(count(10, 110, 110, 60, 20), 0);
  CVenablebutton("w", "b", 1);
  EXPECT_EQ(screen(), drawn);
  CVhidebutton("w", "b", 1);
  EXPECT_EQ(Win[0].wb[0].state, -1);
  EXPECT_TRUE(all(4, 110, 110, 60, 20));
  EXPECT_EQ(CVPgetcolor(), 4);
  CVredrawwindow("w");  // hidden buttons are not drawn
  EXPECT_TRUE(all(4, 110, 110, 60, 20));
  EXPECT_FATAL(CVenablebutton("w", "nosuch", 1),
               "getname: Couldn't find |button| named |nosuch|\n");
}
