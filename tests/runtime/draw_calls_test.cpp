// Calls for application code: window-relative drawing, lookups, colour
// names, frames and hint groups.
#include "runtime_fixture.h"
#include "runtime.h"

namespace {
const char *kApp =
    "ALIAS (frame dgray)\n"
    "ALIAS (broken nosuchcolour)\n"
    "ALIAS (white red)\n"
    "MSG (greeting |Hello there|)\n"
    "MSG (hm10 |Ten|)\nMSG (hm11 |Eleven|)\nMSG (hm12 |Twelve|)\n"
    "MSG (hm30 |Thirty|)\nMSG (hm31 |Thirty-one|)\nMSG (hm32 |Thirty-two|)\n"
    "MSG (hm40 |Forty|)\nMSG (hm41 |Forty-one|)\nMSG (hm42 |Forty-two|)\n"
    "FIELD (login 30 20 100 16 blue)\n"
    "FIELD (box 0 0 10 10 red)\n"
    "WINDOW (root 0 0 640 480 black lgray black 0 1 0)\n"
    "WINDOW (w 20 40 300 200 black white black 1 1 0)\n"
    "WINDOW (message 0 400 640 80 red yellow black 2 1 0)\n";

}  // namespace

TEST_F(RuntimeTest, WindowRelativeDrawing) {
  load(kApp);
  CVredrawall();
  CVsetwindow("w");
  CVPsetcolor(8);
  CVPsetfont(15);
  CVwwrite(10, 30, "Hi");
  Point o = textorigin(8, 20, 40, 300, 200, "Hi", 15);
  EXPECT_EQ(o.x, 31);
  EXPECT_EQ(o.y, 70);

  CVPsetcolor(9);
  CVwfillrect(0, 0, 10, 10);
  EXPECT_TRUE(all(9, 21, 41, 9, 9));  // clipped to the inside
  EXPECT_EQ(px(20, 40), 0);           // the border stays
  CVwclearrect(0, 0, 10, 10);
  EXPECT_TRUE(all(1, 21, 41, 8, 8));  // the 8 x 8 block at (1, 1) only
  EXPECT_EQ(count(9, 21, 41, 9, 9), 17);
  EXPECT_EQ(CVPgetcolor(), 9);
  CVwfillrect(50, 50, 10, 10);
  CVwclearrect(50, 50, 10, 10);
  EXPECT_TRUE(all(1, 71, 91, 8, 8));
  EXPECT_EQ(count(9, 70, 90, 10, 10), 36);  // only the ring keeps the old colour

  CVwline(100, 10, 110, 10);
  EXPECT_TRUE(all(9, 120, 50, 10, 1));
  EXPECT_EQ(px(130, 50), 1);
  CVwpoint(5, 150);
  EXPECT_EQ(px(25, 190), 9);
  CVwrect(150, 100, 20, 10);
  EXPECT_EQ(count(9, 170, 140, 20, 10), 56);
  uint8_t row[4] = {8, 10, 11, 12};
  CVwputrow(200, 120, row, 4);
  EXPECT_EQ(px(220, 160), 8);
  EXPECT_EQ(px(223, 160), 12);

  // Zero sizes draw nothing.
  std::vector<uint8_t> before = screen();
  CVwrect(0, 60, 0, 0);
  CVwfillrect(0, 60, 0, 5);
  CVwfillrect(0, 60, 5, 0);
  EXPECT_EQ(screen(), before);
}

TEST_F(RuntimeTest, WritingAMessageAndReadingTexts) {
  load(kApp);
  CVsetwindow("w");
  CVPsetcolor(8);
  CVwwritemsg(10, 30, "GREETING");
  EXPECT_EQ(textorigin(8, 20, 40, 300, 200, "Hello there", 10).x, 31);
  EXPECT_STREQ(CVgetmessage("greeting"), "Hello there");
  EXPECT_STREQ(CVgetmessage("nosuch"), "");
  char name[CV_NAMEBUF];
  EXPECT_STREQ(CVgetwindowname(name), "w");
  char small[4];
  CVsetwindow("message");
  EXPECT_STREQ(CVgetwindowname(small, sizeof small), "mes");
  EXPECT_FATAL(CVwwritemsg(0, 0, "nosuch"), "getname: Couldn't find |message| named |nosuch|\n");
}

TEST_F(RuntimeTest, FieldsByName) {
  load(kApp);
  int x = -1, y = -1, w = -1, h = -1;
  uint8_t c = 0;
  CVgetfield("LOGIN", &x, &y, &w, &h, &c);
  EXPECT_EQ((std::vector<int>{x, y, w, h, c}), (std::vector<int>{30, 20, 100, 16, 10}));
  CVgetfield("box", nullptr, &y, nullptr, nullptr, &c);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(c, 8);
  EXPECT_FATAL(CVgetfield("nosuch", &x, nullptr, nullptr, nullptr, nullptr),
               "getname: Couldn't find |field| named |nosuch|\n");
}

TEST_F(RuntimeTest, ColourNames) {
  load(kApp);
  struct Case {
    const char *name;
    int index;
  } cases[] = {{"white", 1}, {"WHITE", 1}, {"red", 8},   {"frame", 2},
               {"Frame", 2}, {"broken", 15}, {"nosuch", 255}, {"", 255}};
  for (const Case &c : cases) EXPECT_EQ(CVcolorbyname(c.name), c.index) << c.name;
}

TEST_F(RuntimeTest, FramesAroundFields) {
  load(kApp);
  CVredrawall();
  CVsetwindow("w");
  CVPsetcolor(5);
  CVframefield("root", "login", 8, 10);
  EXPECT_EQ(curwin, 1);  // the previous window again
  EXPECT_EQ(CVPgetcolor(), 5);
  // Around (30, 20, 100, 16) of root: two rows and columns outside it, each
  // line without its end point, so three outer corners and the inner
  // bottom-right one stay as they were.
  struct Case {
    int x, y, color;
  } cases[] = {{29, 19, 8},   {28, 18, 8},   {29, 30, 8},   {100, 18, 8},  {130, 18, 8},
               {28, 36, 8},   {30, 36, 10},  {29, 37, 10},  {130, 37, 10}, {130, 20, 10},
               {131, 30, 10}, {131, 19, 10}, {131, 36, 10}, {30, 20, 4},   {129, 35, 4},
               {131, 18, 4},  {28, 37, 4},   {131, 37, 4},  {130, 36, 4}};
  for (const Case &c : cases) EXPECT_EQ(px(c.x, c.y), c.color) << c.x << "," << c.y;
  EXPECT_EQ(count(8, 20, 10, 120, 30), 238);
  EXPECT_EQ(count(10, 20, 10, 120, 30), 236);
}

TEST_F(RuntimeTest, FrameFieldWithoutAField) {
  load(kApp);
  std::vector<uint8_t> before = screen();
  CVsetwindow("w");
  CVframefield("root", nullptr, 8, 10);
  EXPECT_EQ(curwin, 0);  // the named window stays current
  EXPECT_EQ(screen(), before);
  std::string log = errorlog();
  EXPECT_NE(log.find("NULL passed to parameter field in CVframefield; \nframe not drawn.\n"),
            std::string::npos);
}

TEST_F(RuntimeTest, HintGroups) {
  load(kApp);
  CVredrawall();
  auto shown = [&]() { return count(8, 2, 402, 636, 76) > 0; };  // message text is red
  CVsetwindow("w");
  CVPsetcolor(9);
  CVPsetfont(10);
  CVshowhint(-1);  // nothing shown yet: nothing to show again
  EXPECT_FALSE(shown());
  EXPECT_EQ(CVcurrenthint(), -1);

  CVshowhint(1);
  EXPECT_EQ(CVcurrenthint(), 1);
  Point ten = textorigin(8, 2, 402, 636, 10, "Ten", 15);
  EXPECT_EQ(ten.x, 26);
  EXPECT_EQ(ten.y, 412);
  EXPECT_EQ(textorigin(8, 2, 412, 636, 10, "Eleven", 15).y, 422);
  EXPECT_EQ(curwin, 1);
  EXPECT_EQ(CVPgetcolor(), 9);
  EXPECT_EQ(CVPgetfont(), 10);

  std::vector<uint8_t> one = screen();
  CVPsetcolor(0);
  CVPsetclip(0, 0, 640, 480);
  CVPfillrect(0, 400, 640, 80);
  std::vector<uint8_t> wiped = screen();
  CVshowhint(1);  // already shown: nothing drawn
  EXPECT_EQ(screen(), wiped);
  CVshowhint(-1);  // shown again
  EXPECT_EQ(screen(), one);

  CVshowhint(3);
  std::vector<uint8_t> three = screen();
  CVshowhint(4);
  EXPECT_NE(screen(), three);
  CVshowhint(-2);
  EXPECT_EQ(CVcurrenthint(), 3);
  EXPECT_EQ(screen(), three);
  CVshowhint(-2);  // the previous group stays 3
  EXPECT_EQ(CVcurrenthint(), 3);

  CVPsetcolor(0);
  CVPsetclip(0, 0, 640, 480);
  CVPfillrect(0, 400, 640, 80);
  CVshowhint(0);  // clears the group without drawing
  EXPECT_EQ(CVcurrenthint(), 0);
  EXPECT_FALSE(shown());
  CVshowhint(-2);
  EXPECT_EQ(CVcurrenthint(), 3);
  EXPECT_TRUE(shown());

  EXPECT_FATAL(CVshowhint(2), "getname: Couldn't find |message| named |hm20|\n");
}
