// Text entry, help pages and the version notice on a small interface of
// their own, called directly (no event loop is needed to draw).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cv.h"
#include "headless.h"
#include "test_files.h"

namespace {

int done_calls = 0;
int donecmd(const char *, int, int, int) { return 1; }
int done_routine(void) { return ++done_calls, 7; }

const CVcommand commands[] = {{"helpnext", donecmd}, {"helpprev", donecmd}, {"helpdone", donecmd}};

// Help at (20, 20); the login field is loginw pixels wide at (20, 50) of a
// login window at (0, 100).
void load(int loginw) {
  enter_new_temp_dir("relocan_entry_");
  std::ostringstream ui;
  ui << "WINDOW (root 0 0 640 480 black white black 0 1 0)\n"
        "FIELD (VERSION 100 200 200 12 black)\n"
        "WINDOW (message 0 440 640 40 black white black 1 1 0)\n"
        "MSG (hm10 |hint|) MSG (hm11 |hint|) MSG (hm12 |hint|)\n"
        "WINDOW (other 0 0 50 50 black white black 1 1 0)\n"
        "WINDOW (help 20 20 600 400 black white black 2 0 2)\n"
        "BUTTON (helpprev |Prev| 300 360 80 24 black dgray lgray helpprev 1 1 0 center)\n"
        "BUTTON (helpnext |Next| 400 360 80 24 black dgray lgray helpnext 1 1 0 center)\n"
        "WINDOW (login 0 100 640 100 black lgray black 2 0 0)\n"
        "FIELD (login 20 50 "
     << loginw << " 20 white)\n";
  write_text("test.ui", ui.str());
  CVsetcommands(commands, 3);
  CVinterfaceinit("test", "test.ui", BSTORE, "w", 16, nullptr, nullptr, nullptr, 0);
}

int button_state(const char *name) {
  int w = getname(Win, sizeof(CVwindow), nWin, "help", "window");
  int b = getname(Win[w].wb, sizeof(CVbutton), Win[w].nwb, name, "button");
  return Win[w].wb[b].state;
}

// Help line k is written with its baseline at y 13 (k + 1) of the window.
int lines_shown(void) {
  int n = 0;
  for (int k = 0; k < 25; k++) {
    bool ink = false;
    for (int y = 20 + 13 * (k + 1) - 8; y < 20 + 13 * (k + 1) && !ink; y++)
      for (int x = 36; x < 600 && !ink; x++) ink = headless_pixel(x, y) == 0;
    n += ink;
  }
  return n;
}

std::string numbered_lines(int n, int formfeed_at = -1) {
  std::string s;
  for (int i = 1; i <= n; i++) s += "Line " + std::to_string(i) + (i == formfeed_at ? "\f" : "") + "\n";
  return s;
}

TEST(HelpPages, PagingByFileLength) {
  struct Case {
    const char *what;
    std::string text;
    int lines0;       // lines of page 0
    int next0, prev0; // button states after page 0
    int lines1;       // lines of page 1 after "next", -1 when not tried
    int next1, prev1;
  } cases[] = {
      {"ten lines: one page", numbered_lines(10), 10, -1, -1, -1, 0, 0},
      {"exactly 25 lines: one page", numbered_lines(25), 25, -1, -1, -1, 0, 0},
      {"26 lines: a second page of one line", numbered_lines(26), 25, 1, 0, 1, 0, 1},
      {"form feed in line 3", numbered_lines(5, 3), 3, 1, 0, 2, 0, 1},
      {"form feed in the last line: an empty page follows", numbered_lines(4, 4), 4, 1, 0, 0, 0, 1},
      {"no line end at the end", "one\ntwo", 2, -1, -1, -1, 0, 0},
  };
  load(200);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_text("page.hlp", c.text);
    ASSERT_EQ(CVshowhelppage("page.hlp", 0, 1, 1), 1);
    EXPECT_EQ(lines_shown(), c.lines0);
    EXPECT_EQ(button_state("helpnext"), c.next0);
    EXPECT_EQ(button_state("helpprev"), c.prev0);
    if (c.lines1 >= 0) {
      ASSERT_EQ(CVshowhelppage("page.hlp", 1, 1, 1), 1);
      EXPECT_EQ(lines_shown(), c.lines1);
      EXPECT_EQ(button_state("helpnext"), c.next1);
      EXPECT_EQ(button_state("helpprev"), c.prev1);
    }
    CVclosewindow("help");
  }
}

TEST(HelpPages, PreviousAndRepaintShowTheRightPage) {
  load(200);
  // Pages of 25, 25 and 3 lines.
  write_text("page.hlp", numbered_lines(53));
  CVshowhelppage("page.hlp", 0, 1, 1);
  CVshowhelppage("page.hlp", 1, 1, 1);
  CVshowhelppage("page.hlp", 1, 1, 1);
  EXPECT_EQ(lines_shown(), 3);
  CVshowhelppage("page.hlp", 3, 1, -1);  // a repaint shows page 2 again
  EXPECT_EQ(lines_shown(), 3);
  EXPECT_EQ(button_state("helpnext"), 0);
  CVshowhelppage("page.hlp", 2, 1, 1);   // previous: page 1
  EXPECT_EQ(lines_shown(), 25);
  EXPECT_EQ(button_state("helpnext"), 1);
  EXPECT_EQ(button_state("helpprev"), 1);
  CVshowhelppage("page.hlp", 2, 1, 1);   // previous: page 0
  EXPECT_EQ(button_state("helpprev"), 0);
  CVshowhelppage("page.hlp", 2, 1, 1);   // never before page 0
  EXPECT_EQ(button_state("helpprev"), 0);
  EXPECT_EQ(lines_shown(), 25);
}

TEST(HelpPages, LongLinesContinueAndMissingFileIsShown) {
  load(200);
  write_text("page.hlp", std::string(80, 'x') + "\n" + std::string(81, 'y') + "\n");
  CVshowhelppage("page.hlp", 0, 1, 1);
  EXPECT_EQ(lines_shown(), 3) << "80 characters fill one line, 81 take two";
  CVclosewindow("help");
  EXPECT_EQ(CVshowhelppage("nothere.hlp", 0, 1, 1), 0);
  EXPECT_EQ(lines_shown(), 1) << "Unable to open this help file";
  EXPECT_EQ(button_state("helpnext"), 0);
  EXPECT_EQ(button_state("helpprev"), 0);
}

// The help window's pixels and both buttons' states after each page.
struct Pages {
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<int> buttons;
  bool operator==(const Pages &) const = default;
};

Pages show_every_page(const std::string &text, int pages) {
  write_text("page.hlp", text);
  Pages out;
  for (int p = 0; p < pages; p++) {
    CVshowhelppage("page.hlp", p == 0 ? 0 : 1, 1, 1);
    std::vector<uint8_t> px;
    for (int y = 20; y < 420; y++)
      for (int x = 20; x < 620; x++) px.push_back(uint8_t(headless_pixel(x, y)));
    out.pixels.push_back(px);
    out.buttons.push_back(button_state("helpnext"));
    out.buttons.push_back(button_state("helpprev"));
  }
  CVclosewindow("help");
  return out;
}

std::string crlf(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
  return text;
}

TEST(HelpPages, CarriageReturnLineFeedGivesTheSamePages) {
  load(200);
  const std::string full(80, 'w');  // a display line filled to its end
  struct Case {
    const char *what;
    std::string text;
    int pages;
  } cases[] = {
      {"numbered lines", numbered_lines(30), 2},
      {"lines of exactly 80 characters", numbered_lines(3) + full + "\n" + full + "\n" + numbered_lines(22), 2},
      {"80 characters at the end of a page", numbered_lines(24) + full + "\n" + numbered_lines(2), 2},
      {"form feed lines", numbered_lines(6, 2) + full + "\f\n" + numbered_lines(3), 3},
      {"empty lines", "\n\nthird\n\n", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pages lf = show_every_page(c.text, c.pages);
    Pages cr = show_every_page(crlf(c.text), c.pages);
    EXPECT_EQ(cr.buttons, lf.buttons);
    for (int p = 0; p < c.pages; p++) EXPECT_TRUE(cr.pixels[p] == lf.pixels[p]) << "page " << p;
  }
}

// The pixels of the help window's text lines, above its buttons.
std::vector<uint8_t> help_text_pixels(void) {
  std::vector<uint8_t> px;
  for (int y = 20; y < 350; y++)
    for (int x = 20; x < 620; x++) px.push_back(uint8_t(headless_pixel(x, y)));
  return px;
}

TEST(HelpPages, EachPageBeginsWhereThePageBeforeEnded) {
  load(200);
  const std::string full(80, 'w');
  struct Case {
    const char *what;
    std::string first;  // exactly the first page
  } cases[] = {
      {"25 lines", numbered_lines(25)},
      {"a full line ends the page without its line end", numbered_lines(24) + full},
      {"a form feed", "Line 1\nLine 2\f\n"},
      {"carriage return line feeds", crlf(numbered_lines(25))},
  };
  // Two pages follow the first; the first of them begins with "xyz".
  const std::string rest = "xyz" + numbered_lines(30);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_text("page.hlp", c.first + rest);
    CVshowhelppage("page.hlp", 0, 1, 1);
    CVshowhelppage("page.hlp", 1, 1, 1);
    std::vector<uint8_t> second = help_text_pixels();
    CVshowhelppage("page.hlp", 1, 1, 1);
    EXPECT_EQ(button_state("helpnext"), 0);
    CVshowhelppage("page.hlp", 2, 1, 1);  // back to the second page
    EXPECT_TRUE(help_text_pixels() == second) << "the second page, paging back";
    CVclosewindow("help");
    write_text("rest.hlp", rest);
    CVshowhelppage("rest.hlp", 0, 1, 1);
    EXPECT_TRUE(help_text_pixels() == second) << "the second page is the rest's first";
    CVclosewindow("help");
  }
}

TEST(HelpPages, EveryByteOutsidePrintableAsciiIsABlank) {
  load(200);
  using namespace std::string_literals;
  struct Case {
    const char *what;
    std::string text, same_as;
  } cases[] = {
      {"NUL bytes", "one\0two\0\0three\n\0fourth line\n"s, "one two  three\n fourth line\n"},
      {"tab, DEL and bytes above 126", "a\tb\x7f" "c\xe9\xff" "d\n", "a b c  d\n"},
      {"a lone carriage return", "left\rright\n", "left right\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(show_every_page(c.text, 1) == show_every_page(c.same_as, 1));
  }
}

TEST(HelpPages, ADirectoryIsNoHelpFile) {
  load(200);
  std::filesystem::create_directory("topics");
  EXPECT_EQ(CVshowhelppage("topics/", 0, 1, 1), 0);
  EXPECT_EQ(button_state("helpnext"), 0);
  EXPECT_EQ(button_state("helpprev"), 0);
}

int version_ink(void) {
  int n = 0;
  for (int y = 200; y < 216; y++)
    for (int x = 100; x < 300; x++) n += headless_pixel(x, y) == 0;
  return n;
}

TEST(VersionNotice, FirstVersionLineOnceFound) {
  load(200);
  CVredrawwindow("root");
  CVshowversion("version.txt");
  EXPECT_EQ(version_ink(), 0);
  write_text("version.txt", "Relocan\nno version here\n");
  CVshowversion("version.txt");
  EXPECT_EQ(version_ink(), 0);
  write_text("version.txt", "Relocan\nVersion 9.9\n");
  CVshowversion("version.txt");
  int shown = version_ink();
  EXPECT_GT(shown, 0);
  unlink("version.txt");
  CVshowversion("version.txt");  // read once: no warning now
  EXPECT_EQ(version_ink(), shown);
  std::string log = read_text("error.log");
  size_t first = log.find("Can't open version file |version.txt|\n");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("Can't open version file", first + 1), std::string::npos);
}

// Ink right of x in the version field's rows.
int version_ink_right_of(int x0) {
  int n = 0;
  for (int y = 200; y < 216; y++)
    for (int x = x0; x < 300; x++) n += headless_pixel(x, y) == 0;
  return n;
}

TEST(VersionNotice, ANulByteIsDrawnAsABlank) {
  load(200);
  CVredrawwindow("root");
  write_text("version.txt", std::string("Relocan\r\nVersion 1\0.2\r\n", 24));
  CVshowversion("version.txt");
  CVPsetfont(10);
  // The text starts at the field's x plus one.
  EXPECT_GT(version_ink_right_of(101 + CVPtextwidth("Version 1 ")), 0) << "the text after the NUL";
}

// The text shown in the login field, as ink columns: with the field at
// (20, 150) of the screen, the text starts at x 23.
int text_right_edge(int fieldw) {
  int right = 0;
  for (int y = 150; y < 170; y++)
    for (int x = 20; x < std::min(20 + fieldw, 600); x++)
      if (headless_pixel(x, y) == 0) right = std::max(right, x);
  return right;
}

TEST(TextEntry, TypingEditsTheBuffer) {
  load(300);
  char buf[81] = "Al";
  done_calls = 0;
  CVprompttext("Name?", 0, done_routine, 0, buf);
  EXPECT_EQ(keyhook, CVpromptkey);
  CVsetwindow("login");
  for (int key : {int('i'), int('c'), 9, 27, 200, 127, 8, int('e')}) CVpromptkey(0, 0, key);
  EXPECT_STREQ(buf, "Alie");
  for (int i = 0; i < 5; i++) CVpromptkey(0, 0, 8);
  EXPECT_STREQ(buf, "") << "backspace stops at an empty text";
  CVsetwindow("other");
  EXPECT_EQ(CVpromptkey(0, 0, 'x'), 0) << "another window is current";
  EXPECT_STREQ(buf, "");
  CVsetwindow("login");
  EXPECT_EQ(CVpromptkey(0, 0, 13), 7) << "Enter returns what the done routine returns";
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(keyhook, nullptr);
  EXPECT_EQ(Win[getname(Win, sizeof(CVwindow), nWin, "login", "window")].level, 0);
}

TEST(TextEntry, NarrowFieldStopsAtItsWidth) {
  load(60);
  char buf[81] = "";
  CVprompttext("Name?", 0, nullptr, 0, buf);
  CVPsetfont(15);
  EXPECT_LE(CVPtextwidth("_"), 54) << "an empty text shows the cursor";
  CVsetwindow("login");
  for (int i = 0; i < 30; i++) CVpromptkey(0, 0, 'W');
  CVPsetfont(15);
  int n = int(strlen(buf));
  ASSERT_GT(n, 0);
  EXPECT_LE(CVPtextwidth(buf), 54);
  EXPECT_GT(CVPtextwidth((std::string(buf) + "W").c_str()), 54);
  EXPECT_LE(text_right_edge(60), 20 + 60);
  CVpromptkey(0, 0, 8);
  EXPECT_EQ(int(strlen(buf)), n - 1) << "backspace still works";
}

TEST(TextEntry, EightyCharactersAtMostAndNoCursorThen) {
  load(620);
  char buf[81] = "";
  CVprompttext("Name?", 0, nullptr, 0, buf);
  CVsetwindow("login");
  for (int i = 0; i < 85; i++) CVpromptkey(0, 0, 'i');
  EXPECT_EQ(strlen(buf), 80u);
  CVPsetfont(15);
  int withtext = text_right_edge(620);
  EXPECT_LT(withtext, 23 + CVPtextwidth(buf) + 2) << "no cursor after 80 characters";
  EXPECT_EQ(CVpromptkey(0, 0, 13), 1) << "no done routine: Enter returns 1";
  EXPECT_EQ(strlen(buf), 80u);
}

}  // namespace
