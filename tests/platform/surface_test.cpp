// Drawing operations on the indexed surface, checked pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cv.h"
#include "headless.h"
#include "test_files.h"
#include "input.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Fresh window in its own directory (fatal errors write error.log there),
// 16-colour palette, surface cleared to 0, colour 5.
class SurfaceDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    enter_new_temp_dir("relocan-surface-");
    CVPcreatewindow("Relocan", 0);
    uint8_t rgb[48];
    for (int i = 0; i < 48; i++) rgb[i] = uint8_t(i);
    CVPsetpalette(rgb, 16);
    CVPsetcolor(0);
    CVPfillrect(0, 0, 640, 480);
    CVPsetcolor(5);
  }

  static Pixels coloured(int color = 5) {
    Pixels p;
    const uint8_t *s = headless_surface();
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        if (s[y * 640 + x] == color) p.insert({x, y});
    return p;
  }

  static Pixels block(int x, int y, int w, int h) {
    Pixels p;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) p.insert({i, j});
    return p;
  }
};

TEST_F(SurfaceDrawing, DrawingStateStartsAsTheWindowMadeIt) {
  EXPECT_EQ(CVPgetlinewidth(), 0);
  EXPECT_EQ(CVPgetfont(), 10);
  CVPsetlinewidth(2);
  EXPECT_EQ(CVPgetlinewidth(), 0);
  CVPsetlinewidth(3);
  CVPsetlinewidth(0);
  CVPsetlinewidth(-1);
  EXPECT_EQ(CVPgetlinewidth(), 3);
  CVPsetcolor(9);
  EXPECT_EQ(CVPgetcolor(), 9);
}

TEST_F(SurfaceDrawing, LinesLeaveOutTheirEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels want;
  };
  const Case cases[] = {
      {10, 10, 20, 10, block(10, 10, 10, 1)},
      {20, 10, 10, 10, block(11, 10, 10, 1)},
      {7, 3, 7, 8, block(7, 3, 1, 5)},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {5, 5, 5, 5, {}},
      // mostly horizontal: one pixel per column
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      // the visible part of a line from far outside the surface
      {-2000000000, 100, 2000000000, 100, block(0, 100, 640, 1)},
  };
  for (const Case &c : cases) {
    CVPsetcolor(0);
    CVPfillrect(0, 0, 640, 480);
    CVPsetcolor(5);
    CVPline(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(coloured(), c.want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(SurfaceDrawing, WideLinesCoverThreePixelsAcross) {
  CVPsetlinewidth(3);
  CVPline(10, 10, 20, 10);
  EXPECT_EQ(coloured(), block(9, 9, 12, 3));
}

TEST_F(SurfaceDrawing, RectanglesFillAndFrameExactlyTheirPixels) {
  struct Case {
    bool fill;
    int width, x, y, w, h;
    Pixels want;
  };
  Pixels frame = block(2, 3, 4, 5);
  for (const auto &p : block(3, 4, 2, 3)) frame.erase(p);
  Pixels wideframe = block(0, 0, 8, 8);
  for (const auto &p : block(3, 3, 2, 2)) wideframe.erase(p);
  const Case cases[] = {
      {true, 1, 0, 0, 640, 480, block(0, 0, 640, 480)},
      {true, 3, 4, 4, 3, 2, block(4, 4, 3, 2)},
      {true, 1, 630, 470, 50, 50, block(630, 470, 10, 10)},
      {true, 1, 4, 4, 0, 5, {}},
      {false, 1, 5, 5, 1, 1, {{5, 5}}},
      {false, 1, 2, 3, 4, 5, frame},
      {false, 3, 0, 0, 8, 8, wideframe},
      {false, 1, 4, 4, -3, 2, {}},
  };
  for (const Case &c : cases) {
    CVPsetcolor(0);
    CVPfillrect(0, 0, 640, 480);
    CVPsetcolor(5);
    CVPsetlinewidth(c.width);
    (c.fill ? CVPfillrect : CVPframerect)(c.x, c.y, c.w, c.h);
    EXPECT_EQ(coloured(), c.want) << (c.fill ? "fill " : "frame ") << c.x << "," << c.y << " "
                                  << c.w << "x" << c.h;
  }
}

TEST_F(SurfaceDrawing, ClipLimitsEveryDrawingOperation) {
  static const uint8_t row[20] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  static const CVPpoint tri[3] = {{0, 0}, {300, 0}, {0, 300}};
  struct Case {
    const char *what;
    void (*draw)(void);
    Pixels want;
  };
  Pixels corner = {{109, 109}};
  const Case cases[] = {
      {"fill", [] { CVPfillrect(0, 0, 640, 480); }, block(100, 100, 10, 10)},
      {"line", [] { CVPline(0, 105, 640, 105); }, block(100, 105, 10, 1)},
      {"pixels", [] { CVPsetpixel(99, 99); CVPsetpixel(109, 109); CVPsetpixel(110, 100); }, corner},
      {"row", [] { CVPwriterow(95, 101, row, 20); }, block(100, 101, 10, 1)},
      {"polygon", [] { CVPfillpoly(3, tri); }, block(100, 100, 10, 10)},
      {"text", [] { CVPtext(90, 112, "MMMMMMMM"); }, {}},
  };
  for (const Case &c : cases) {
    CVPsetclip(0, 0, 640, 480);
    CVPsetcolor(0);
    CVPfillrect(0, 0, 640, 480);
    CVPsetcolor(5);
    CVPsetclip(100, 100, 10, 10);
    c.draw();
    Pixels got = coloured();
    if (std::string(c.what) == "text") {
      EXPECT_FALSE(got.empty());
      for (const auto &p : got) EXPECT_TRUE(block(100, 100, 10, 10).count(p)) << p.first << "," << p.second;
    } else {
      EXPECT_EQ(got, c.want) << c.what;
    }
  }
  // An empty clip lets nothing through.
  CVPsetclip(0, 0, 640, 480);
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  CVPsetclip(50, 50, 0, 10);
  CVPsetcolor(5);
  CVPfillrect(0, 0, 640, 480);
  EXPECT_TRUE(coloured().empty());
}

TEST_F(SurfaceDrawing, PolygonsFillByNonZeroWinding) {
  // A five-pointed star drawn in one stroke crosses itself; its centre has
  // winding number 2 and is filled.
  CVPpoint star[5] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  const CVPpoint copy[5] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  CVPfillpoly(5, star);
  EXPECT_EQ(headless_pixel(50, 50), 5);
  EXPECT_EQ(headless_pixel(50, 2), 5);
  EXPECT_EQ(headless_pixel(5, 80), 0);
  EXPECT_EQ(headless_pixel(95, 80), 0);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(star[i].x, copy[i].x);
    EXPECT_EQ(star[i].y, copy[i].y);
  }

  // A square: inside and its whole edge, nothing outside.
  CVPsetcolor(6);
  CVPpoint square[4] = {{200, 200}, {210, 200}, {210, 210}, {200, 210}};
  CVPfillpoly(4, square);
  EXPECT_EQ(coloured(6), block(200, 200, 11, 11));

  // Coordinates far outside the surface cost nothing and fill what is inside.
  CVPsetcolor(7);
  CVPpoint huge[4] = {{-2000000000, -2000000000}, {2000000000, -2000000000},
                      {2000000000, 2000000000}, {-2000000000, 2000000000}};
  CVPfillpoly(4, huge);
  EXPECT_EQ(coloured(7).size(), 640u * 480u);
  CVPsetcolor(8);
  CVPline(-2000000000, -2000000000, 2000000000, 2000000000);
  Pixels diagonal;
  for (int i = 0; i < 480; i++) diagonal.insert({i, i});
  EXPECT_EQ(coloured(8), diagonal);
}

TEST_F(SurfaceDrawing, PixelsAndRowsReadBackTheirIndexes) {
  CVPsetcolor(11);
  CVPsetpixel(3, 4);
  CVPsetpixel(-1, 4);
  CVPsetpixel(640, 4);
  EXPECT_EQ(CVPgetpixel(3, 4), 11);
  EXPECT_EQ(CVPgetpixel(-1, 4), 0);

  uint8_t in[640], out[640];
  for (int i = 0; i < 640; i++) in[i] = uint8_t(i % 16);
  CVPwriterow(0, 7, in, 640);
  EXPECT_EQ(CVPreadrow(7, out), out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 640), std::vector<uint8_t>(in, in + 640));

  // Part of a row past the right edge is simply not drawn.
  CVPwriterow(630, 8, in + 1, 20);
  CVPreadrow(8, out);
  EXPECT_EQ(out[629], 0);
  EXPECT_EQ(out[630], 1);
  EXPECT_EQ(out[639], 10);
}

TEST(SurfaceWithoutPalette, GetPixelAnswersZero) {
  CVPcreatewindow("Relocan", 0);
  CVPsetcolor(3);
  CVPsetpixel(1, 1);
  EXPECT_EQ(headless_pixel(1, 1), 3);
  EXPECT_EQ(CVPgetpixel(1, 1), 0);
  uint8_t row[640];
  CVPreadrow(1, row);
  EXPECT_EQ(row[1], 0);
}

// A byte the palette does not reach shows black, so it reads back as the
// loaded entry nearest black; the byte itself stays as it was drawn.
TEST(SurfaceBeyondPalette, BytesReadAsTheEntryNearestBlack) {
  CVPcreatewindow("Relocan", 0);
  uint8_t rgb[3 * 256];
  for (int i = 0; i < 256; i++) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = uint8_t(63 - i % 60);
  rgb[3 * 9] = rgb[3 * 9 + 1] = 0, rgb[3 * 9 + 2] = 1;  // (0, 0, 1): entry 9 is darkest
  CVPsetpalette(rgb, 16);
  const int drawn[] = {255, 16, 15, 3};
  for (int i = 0; i < 4; i++) {
    CVPsetcolor(drawn[i]);
    CVPsetpixel(i, 1);
  }
  uint8_t row[640];
  CVPreadrow(1, row);
  const int read[] = {9, 9, 15, 3};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(CVPgetpixel(i, 1), read[i]) << drawn[i];
    EXPECT_EQ(row[i], read[i]) << drawn[i];
    EXPECT_EQ(headless_pixel(i, 1), drawn[i]);
  }
  CVPsetpalette(rgb, 256);
  EXPECT_EQ(CVPgetpixel(0, 1), 255);
  EXPECT_EQ(CVPgetpixel(1, 1), 16);
}

TEST_F(SurfaceDrawing, BackingStoreHoldsOneAreaAtATime) {
  ASSERT_EQ(CVPallocstore(1, 20, 20), 1);
  CVPfillrect(10, 10, 4, 4);
  ASSERT_EQ(CVPsavestore(1, 10, 10, 4, 4), 1);

  // A second save is refused and the first area stays.
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  EXPECT_EQ(CVPsavestore(1, 0, 0, 4, 4), 0);
  EXPECT_EQ(CVPrestorestore(1, 100, 200), 1);
  EXPECT_EQ(coloured(), block(100, 200, 4, 4));

  // Restored means empty: restoring again changes no pixel.
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  EXPECT_EQ(CVPrestorestore(1, 0, 0), 1);
  EXPECT_TRUE(coloured(5).empty());
  EXPECT_EQ(coloured(0).size(), 640u * 480u);

  // The clip limits restores but not saves.
  CVPsetcolor(5);
  CVPfillrect(0, 0, 4, 4);
  CVPsetclip(0, 0, 2, 2);
  EXPECT_EQ(CVPsavestore(1, 0, 0, 4, 4), 1);
  CVPrestorestore(1, 300, 300);
  CVPsetclip(0, 0, 640, 480);
  EXPECT_EQ(coloured(), block(0, 0, 4, 4));
  EXPECT_EQ(CVPsavestore(1, 0, 0, 4, 4), 1);
  CVPrestorestore(1, 300, 300);
  EXPECT_EQ(coloured().size(), 32u);

  // An area larger than the slot's image keeps only what fits.
  ASSERT_EQ(CVPallocstore(2, 3, 2), 1);
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  CVPsetcolor(5);
  CVPfillrect(0, 0, 10, 10);
  EXPECT_EQ(CVPsavestore(2, 0, 0, 10, 10), 1);
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  CVPrestorestore(2, 50, 60);
  EXPECT_EQ(coloured(), block(50, 60, 3, 2));

  // Slot numbers outside 1 to 5 are refused.
  EXPECT_EQ(CVPallocstore(0, 10, 10), 0);
  EXPECT_EQ(CVPallocstore(6, 10, 10), 0);
  EXPECT_EQ(CVPsavestore(6, 0, 0, 1, 1), 0);
}

TEST_F(SurfaceDrawing, SavingToASlotWithoutImageIsFatal) {
  ASSERT_EQ(CVPallocstore(3, 0, 100), 1);
  EXPECT_EXIT(CVPsavestore(3, 0, 0, 10, 10), ::testing::ExitedWithCode(255), "");
  // The message reaches error.log (and standard output).
  std::string text = read_text("error.log");
  EXPECT_NE(text.find("Error:  attempt to copy from null bstore 3.\n"), std::string::npos) << text;
}

}  // namespace
