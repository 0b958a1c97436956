// The two 12-pixel fonts: metrics match what is drawn, codes other than 10
// and 15, and bytes that are not printable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

#include "cv.h"
#include "headless.h"
#include "test_files.h"
#include "input.h"

namespace {

struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // bounding box, inclusive
  int count = 0;
};

void clear(void) {
  CVPsetclip(0, 0, 640, 480);
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  CVPsetcolor(1);
}

Ink ink(void) {
  Ink k;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if (headless_pixel(x, y) == 1) {
        k.count++;
        k.x0 = std::min(k.x0, x);
        k.y0 = std::min(k.y0, y);
        k.x1 = std::max(k.x1, x);
        k.y1 = std::max(k.y1, y);
      }
  return k;
}

std::vector<uint8_t> drawn(const char *s) {
  clear();
  CVPtext(20, 40, s);
  const uint8_t *p = headless_surface();
  return std::vector<uint8_t>(p, p + 640 * 480);
}

std::string printable(void) {
  std::string s;
  for (int c = 0x21; c <= 0x7E; c++) s += char(c);
  return s;
}

class FontMetrics : public ::testing::Test {
 protected:
  void SetUp() override { CVPcreatewindow("Relocan", 0); }
};

// Every test measures and draws text in the 12-pixel bitmap Helvetica
// (helvR12, helvB12) and in no other font: ctest hands each one a fontconfig
// configuration listing just those two faces. Any other font, even one of
// the same name, fails here. The widths are the advances in the two fonts'
// own metrics tables, read from the files with a decoder of their format.
TEST_F(FontMetrics, TheFontsAreTheBitmapHelvetica) {
  const char *pangram = "The quick brown fox jumps over the lazy dog";
  struct Case {
    int code, ascent, pangram, relocan, w;
  } cases[] = {{10, 11, 251, 46, 11}, {15, 11, 267, 47, 10}};
  for (const Case &c : cases) {
    CVPsetfont(c.code);
    EXPECT_EQ(CVPfontascent(), c.ascent) << "font " << c.code;
    EXPECT_EQ(CVPtextwidth(pangram), c.pangram) << "font " << c.code;
    EXPECT_EQ(CVPtextwidth("Relocan"), c.relocan) << "font " << c.code;
    EXPECT_EQ(CVPtextwidth("W"), c.w) << "font " << c.code;
    EXPECT_EQ(CVPtextwidth("0123456789"), 70) << "font " << c.code;
  }
}

// The ascent reported is the one drawn: no glyph reaches above it, and none
// goes more than three rows below the baseline or outside its advance.
TEST_F(FontMetrics, EveryGlyphLiesInsideItsCell) {
  for (int code : {10, 15}) {
    CVPsetfont(code);
    int ascent = CVPfontascent();
    EXPECT_GE(ascent, 9) << code;
    EXPECT_LE(ascent, 12) << code;
    int top = 100;
    for (char c : printable()) {
      char s[2] = {c, 0};
      clear();
      CVPtext(100, 100, s);
      Ink k = ink();
      ASSERT_GT(k.count, 0) << "font " << code << " char " << c;
      top = std::min(top, k.y0);
      EXPECT_GE(k.y0, 100 - ascent) << "font " << code << " char " << c;
      EXPECT_LE(k.y1, 100 + 2) << "font " << code << " char " << c;
      EXPECT_GE(k.x0, 100 - 1) << "font " << code << " char " << c;
      EXPECT_LE(k.x1, 100 + CVPtextwidth(s)) << "font " << code << " char " << c;
    }
    EXPECT_LE(top, 100 - ascent + 1) << "font " << code << ": ascent higher than any glyph";
  }
}

TEST_F(FontMetrics, WidthIsTheSumOfTheCharacters) {
  for (int code : {10, 15}) {
    CVPsetfont(code);
    int sum = 0;
    for (const char *p = "Relocan"; *p; p++) {
      char s[2] = {*p, 0};
      sum += CVPtextwidth(s);
    }
    EXPECT_EQ(CVPtextwidth("Relocan"), sum);
    EXPECT_GT(sum, 25);
    EXPECT_LT(sum, 60);
    EXPECT_EQ(CVPtextwidth(""), 0);
  }
  CVPsetfont(10);
  int regular = CVPtextwidth("Relocan");
  CVPsetfont(15);
  EXPECT_GE(CVPtextwidth("Relocan"), regular);
}

TEST_F(FontMetrics, OtherCodesKeepTheFontButReportBoldAscent) {
  CVPsetfont(15);
  int boldascent = CVPfontascent();
  int boldwidth = CVPtextwidth("Relocan");
  CVPsetfont(10);
  int regularwidth = CVPtextwidth("Relocan");
  int regularascent = CVPfontascent();

  CVPsetfont(12);
  EXPECT_EQ(CVPgetfont(), 12);
  EXPECT_EQ(CVPfontascent(), boldascent);
  EXPECT_EQ(CVPtextwidth("Relocan"), regularwidth);  // regular still in use

  // The cell's top follows the reported ascent, so the regular glyphs move
  // by the difference of the two ascents.
  CVPsetfont(10);
  clear();
  CVPtext(50, 50, "H");
  Ink asregular = ink();
  CVPsetfont(12);
  clear();
  CVPtext(50, 50, "H");
  Ink ascode12 = ink();
  EXPECT_EQ(ascode12.y0 - asregular.y0, regularascent - boldascent);

  CVPsetfont(15);
  CVPsetfont(99);
  EXPECT_EQ(CVPtextwidth("Relocan"), boldwidth);
}

TEST_F(FontMetrics, BytesOutsidePrintableAsciiDrawAsBlanks) {
  for (int code : {10, 15}) {
    CVPsetfont(code);
    std::vector<uint8_t> blank = drawn("a b");
    for (const char *s : {"a\tb", "a\x7f" "b", "a\x80" "b", "a\xff" "b", "a\x01" "b"}) {
      EXPECT_EQ(drawn(s), blank) << "font " << code << " byte " << int(uint8_t(s[1]));
      EXPECT_EQ(CVPtextwidth(s), CVPtextwidth("a b"));
    }
  }
}

TEST_F(FontMetrics, TextIsTransparentAndInTheCurrentColour) {
  CVPsetcolor(7);
  CVPfillrect(0, 0, 640, 480);
  CVPsetcolor(3);
  CVPtext(10, 20, "Relocan");
  int three = 0, seven = 0, other = 0;
  for (int i = 0; i < 640 * 480; i++) {
    int v = headless_surface()[i];
    (v == 3 ? three : v == 7 ? seven : other)++;
  }
  EXPECT_GT(three, 20);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(CVPgetcolor(), 3);
  EXPECT_EQ(CVPgetfont(), 10);
}

// With no font at all the program cannot show anything: a fatal error that
// says what to install.
TEST(FontsMissing, IsFatalAndNamesWhatToInstall) {
  std::string dir = enter_new_temp_dir("relocan-fonts-");
  write_text("empty.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>cache</cachedir></fontconfig>\n");
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", (dir + "/empty.conf").c_str(), 1);
        CVPcreatewindow("Relocan", 0);
      },
      ::testing::ExitedWithCode(255), "");
  std::string log = read_text("error.log");
  EXPECT_NE(log.find("install the package xfonts-75dpi"), std::string::npos) << log;
}

}  // namespace
