// The BMP writer: the file's layout, its report lines, ImageMagick reading
// it back, and every write failing in turn.
#include <gtest/gtest.h>

#include <string>

#include "capture_fixture.h"

namespace {

enum { BMP = 1 };

uint32_t le(const std::vector<uint8_t> &b, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; i--) v = v << 8 | b[at + size_t(i)];
  return v;
}

using BmpTest = CaptureTest;

TEST_F(BmpTest, LayoutOfAFlatScreen) {
  show(flat(3));
  std::vector<uint8_t> b = read_bytes(capture(BMP));
  ASSERT_EQ(b.size(), 153718u);
  struct Field {
    size_t at;
    int size;
    uint32_t value;
  } fields[] = {
      {0, 2, 19778}, {2, 4, 153718}, {6, 2, 0},  {8, 2, 0},   {10, 4, 118}, {14, 4, 40},
      {18, 4, 640},  {22, 4, 480},   {26, 2, 1}, {28, 2, 4},  {30, 4, 0},   {34, 4, 153600},
      {38, 4, 0},    {42, 4, 0},     {46, 4, 16}, {50, 4, 16},
  };
  for (const Field &f : fields) EXPECT_EQ(le(b, f.at, f.size), f.value) << "offset " << f.at;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  for (size_t i = 118; i < b.size(); i++) ASSERT_EQ(b[i], 0x33) << "byte " << i;
}

TEST_F(BmpTest, ColourTableIsBlueGreenRedZero) {
  show(flat(0));
  std::vector<uint8_t> b = read_bytes(capture(BMP));
  ASSERT_EQ(b.size(), 153718u);
  auto entry = [&](int i) { return std::vector<uint8_t>(b.begin() + 54 + 4 * i, b.begin() + 58 + 4 * i); };
  EXPECT_EQ(entry(ORANGE), (std::vector<uint8_t>{0, 128, 252, 0}));  // (63, 32, 0)
  EXPECT_EQ(entry(ROSE), (std::vector<uint8_t>{128, 0, 252, 0}));    // (63, 0, 32)
  EXPECT_EQ(entry(WHITE), (std::vector<uint8_t>{252, 252, 252, 0}));
  EXPECT_EQ(entry(BLACK), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(entry(DIM), (std::vector<uint8_t>{4, 4, 4, 0}));
}

// Row 479 first; in each byte the left pixel is the high half.
TEST_F(BmpTest, BottomRowFirstLeftPixelHigh) {
  Picture p = flat(0);
  p[479 * W + 0] = 15, p[479 * W + 1] = 2, p[479 * W + 639] = 7;
  p[0] = 9, p[1] = 14;
  show(p);
  std::vector<uint8_t> b = read_bytes(capture(BMP));
  ASSERT_EQ(b.size(), 153718u);
  EXPECT_EQ(b[118], 0xF2);
  EXPECT_EQ(b[118 + 319], 0x07);
  EXPECT_EQ(b[118 + 479 * 320], 0x9E);
}

TEST_F(BmpTest, EveryCaptureReportsTheStructureSizes) {
  show(flat(0));
  ASSERT_NE(capture(BMP), "");
  ASSERT_NE(capture(BMP), "");
  std::string lines = "Struct Sizes:\n bmfh = 14, bmih = 40, acolors = 64\nDWORD = 4, CVWORD = 2, CVBYTE = 1\n";
  EXPECT_EQ(messages(), lines + lines);
}

TEST_F(BmpTest, ImageMagickReadsTheScreen) {
  for (const Scene &c : scenes(OLIVE)) {
    SCOPED_TRACE(c.what);
    show(c.p);
    std::string name = capture(BMP);
    ASSERT_NE(name, "");
    EXPECT_EQ(differences(read_with_imagemagick(name), shown_rgb(c.p)), "");
    EXPECT_EQ(screen(), c.p) << "the marks are left on the screen";
  }
}

TEST_F(BmpTest, EveryFailedWriteIsReported) {
  show(drawn_picture());
  std::string header = "Error writing Bit Map File Header to file.\n";
  std::string pixels = "Error writing Bit Map pixels to file.\n";
  struct Case {
    long room;
    std::string message;
  } cases[] = {
      {0, header}, {2, header}, {6, header}, {8, header}, {10, header},
      {14, "Error writing Bit Map Info Header to file.\n"},
      {54, "Error writing Bit Map palette structure to file.\n"},
      {118, pixels}, {153718 - 320, pixels},
  };
  const std::string sizes =
      "Struct Sizes:\n bmfh = 14, bmih = 40, acolors = 64\nDWORD = 4, CVWORD = 2, CVBYTE = 1\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.room);
    std::string before = messages();
    CVPsetcolor(7);
    FILE *f = failing_stream(c.room);
    EXPECT_EQ(CVwritebmp(f), 0);
    fclose(f);
    std::string want = c.room >= 118 ? sizes + c.message : c.message;
    EXPECT_EQ(messages().substr(before.size()), want);
    // Until the pixels nothing has been changed for the marks.
    if (c.room < 118) {
      EXPECT_EQ(CVPgetcolor(), 7);
    }
  }
  FILE *f = failing_stream(153718);
  EXPECT_EQ(CVwritebmp(f), 1);
  fclose(f);
}

}  // namespace
