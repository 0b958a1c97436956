// The GIF writer: the file's structure and its code stream read by hand,
// giflib decoding it back to the screen, the encoder on its own, and
// writes that fail.
#include <gtest/gtest.h>

#include <string>

#include "capture_fixture.h"

namespace {

enum { GIF = 4 };

// The shown colours on the file's scale, c x 255 / 63, worked out by hand.
const uint8_t kGifRGB[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {202, 182, 182}, {121, 121, 222},
    {214, 214, 214}, {0, 202, 202},   {40, 40, 222},   {255, 190, 202},
    {255, 0, 129},   {255, 129, 0},   {255, 0, 0},     {0, 255, 0},
    {0, 0, 255},     {129, 129, 0},   {4, 4, 4},       {255, 255, 0},
};

// The parts of a 16-colour GIF of one image, taken apart by hand.
struct Parts {
  std::string error;
  std::vector<uint8_t> header;  // the 13 bytes before the colour table
  std::vector<uint8_t> table;   // 48 bytes
  std::vector<uint8_t> image;   // separator, descriptor, flags, code size
  std::vector<int> blocks;      // sub-block sizes
  std::vector<uint8_t> data;    // the sub-blocks joined
  bool trailer_last = false;    // 0x00 0x3B end the file
};

Parts parts_of(const std::vector<uint8_t> &b) {
  Parts p;
  if (b.size() < 13 + 48 + 11 + 2) {
    p.error = "too short";
    return p;
  }
  p.header.assign(b.begin(), b.begin() + 13);
  p.table.assign(b.begin() + 13, b.begin() + 61);
  p.image.assign(b.begin() + 61, b.begin() + 72);
  size_t at = 72;
  while (at < b.size() && b[at] != 0) {
    int n = b[at];
    if (at + 1 + size_t(n) > b.size()) {
      p.error = "a block runs past the end";
      return p;
    }
    p.blocks.push_back(n);
    p.data.insert(p.data.end(), b.begin() + long(at) + 1, b.begin() + long(at) + 1 + n);
    at += 1 + size_t(n);
  }
  p.trailer_last = at + 2 == b.size() && b[at] == 0 && b[at + 1] == 0x3B;
  return p;
}

// The codes of the data as a GIF decoder reads them, with the width it
// reads each at: 5 bits after a clear, one more whenever the table it
// builds (an entry per code but the first after a clear) reaches 2^width,
// at most 12.
struct Code {
  int value, width;
};
struct Stream {
  std::vector<Code> codes;
  long tail_bits = 0;  // bits left in the data after the end code
  bool tail_zero = true;
};

Stream codes_of(const std::vector<uint8_t> &data) {
  Stream s;
  long bit = 0, total = long(data.size()) * 8;
  auto read = [&](int w) {
    int v = 0;
    for (int i = 0; i < w; i++, bit++)
      if (bit < total && (data[size_t(bit / 8)] >> (bit % 8) & 1)) v |= 1 << i;
    return v;
  };
  int width = 5, next = 18;
  bool first = true;
  while (bit < total) {
    int c = read(width);
    s.codes.push_back({c, width});
    if (c == 17) break;
    if (c == 16) {
      width = 5, next = 18, first = true;
      continue;
    }
    if (!first && next < 4096 && ++next == 1 << width && width < 12) width++;
    first = false;
  }
  s.tail_bits = total - bit;
  while (bit < total) s.tail_zero = s.tail_zero && read(1) == 0;
  return s;
}

using GifTest = CaptureTest;

TEST_F(GifTest, FileLayout) {
  show(flat(ORANGE));
  Parts p = parts_of(read_bytes(capture(GIF)));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.header, (std::vector<uint8_t>{'G', 'I', 'F', '8', '7', 'a', 0x80, 0x02, 0xE0, 0x01,
                                             0xD3, 0, 0}));
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(std::vector<uint8_t>(p.table.begin() + 3 * i, p.table.begin() + 3 * i + 3),
              std::vector<uint8_t>(kGifRGB[i], kGifRGB[i] + 3))
        << "colour " << i;
  EXPECT_EQ(p.image, (std::vector<uint8_t>{0x2C, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 0, 4}));
  ASSERT_FALSE(p.blocks.empty());
  for (size_t i = 0; i + 1 < p.blocks.size(); i++) EXPECT_EQ(p.blocks[i], 255) << "block " << i;
  EXPECT_TRUE(p.trailer_last);
}

TEST_F(GifTest, FlatScreenTakesFewCodes) {
  show(flat(ORANGE));
  Parts p = parts_of(read_bytes(capture(GIF)));
  ASSERT_EQ(p.error, "");
  EXPECT_LT(p.data.size(), 1024u);
  Stream s = codes_of(p.data);
  ASSERT_GE(s.codes.size(), 2u);
  EXPECT_LT(s.codes.size(), 800u);
  EXPECT_EQ(s.codes.front().value, 16);
  EXPECT_EQ(s.codes.front().width, 5);
  EXPECT_EQ(s.codes.back().value, 17);
  for (size_t i = 1; i + 1 < s.codes.size(); i++) ASSERT_NE(s.codes[i].value, 16) << "a reset";
  EXPECT_LT(s.tail_bits, 8);
  EXPECT_TRUE(s.tail_zero);
}

TEST_F(GifTest, RandomScreenFillsTheTableAndStartsAgain) {
  show(random_picture(5));
  Parts p = parts_of(read_bytes(capture(GIF)));
  ASSERT_EQ(p.error, "");
  Stream s = codes_of(p.data);
  ASSERT_GE(s.codes.size(), 2u);
  EXPECT_EQ(s.codes.front().value, 16);
  EXPECT_EQ(s.codes.front().width, 5);
  EXPECT_EQ(s.codes.back().value, 17);
  int resets = 0;
  for (size_t i = 1; i + 1 < s.codes.size(); i++)
    if (s.codes[i].value == 16) {
      resets++;
      EXPECT_EQ(s.codes[i].width, 12);
      EXPECT_EQ(s.codes[i + 1].width, 5);
    }
  EXPECT_GT(resets, 10);
  EXPECT_LT(s.tail_bits, 8);
  EXPECT_TRUE(s.tail_zero);
}

TEST_F(GifTest, GiflibDecodesTheScreen) {
  for (const Scene &c : scenes(0)) {
    SCOPED_TRACE(c.what);
    show(c.p);
    GifImage im = read_gif(capture(GIF));
    ASSERT_EQ(im.error, "");
    ASSERT_EQ(im.width, W);
    ASSERT_EQ(im.height, H);
    Picture shown_index = c.p;
    for (uint8_t &v : shown_index)
      if (v >= 16) v = BLACK;  // what the screen shows there
    EXPECT_TRUE(im.pixels == shown_index);
    ASSERT_EQ(im.palette.size(), 48u);
    EXPECT_TRUE(std::equal(im.palette.begin(), im.palette.end(), &kGifRGB[0][0]));
    EXPECT_EQ(screen(), c.p) << "the marks are left on the screen";
  }
}

// The encoder on its own: other numbers of colours and odd image sizes.
int table_size = 2;
int small_pixel(int x, int y) { return (x * 3 + y * 5) % table_size; }

TEST_F(GifTest, EncoderWritesOtherSizes) {
  struct Case {
    int colors, table, w, h;
  } cases[] = {{1, 2, 7, 5}, {2, 2, 1, 1}, {3, 4, 13, 3}, {16, 16, 300, 2}, {256, 256, 200, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.colors);
    table_size = c.table;
    ASSERT_EQ(CVgifcreate("small.gif", c.w, c.h, c.colors, 6), 0);
    for (int i = 0; i < c.table; i++) CVgifsetcolor(i, i % 64, 63 - i % 64, 32);
    ASSERT_EQ(CVgifcompressimage(0, 0, -1, -1, small_pixel), 0);
    ASSERT_EQ(CVgifclose(), 0);
    GifImage im = read_gif("small.gif");
    ASSERT_EQ(im.error, "");
    ASSERT_EQ(im.width, c.w);
    ASSERT_EQ(im.height, c.h);
    EXPECT_EQ(im.palette.size(), size_t(3 * c.table));
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++)
        ASSERT_EQ(im.pixels[size_t(y * c.w + x)], small_pixel(x, y)) << x << "," << y;
  }
}

// /dev/full takes what fits in the stream's buffer and fails when it is
// written out: during the compression for a long file, at the close for a
// short one.
TEST_F(GifTest, WriteFailuresAreReported) {
  struct Case {
    const char *what;
    Picture p;
    std::string message;
  } cases[] = {{"random", random_picture(4), "Error compressing GIF file.\n"},
               {"flat", flat(RED), "Error closing GIF file.\n"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    show(c.p);
    std::string before = messages();
    int repainted = repaints();
    ASSERT_EQ(CVgifcreate("/dev/full", 640, 480, 16, 6), 0);
    EXPECT_EQ(CVwritegif(), 0);
    EXPECT_EQ(messages().substr(before.size()), c.message);
    EXPECT_EQ(repaints(), repainted + 1);
    EXPECT_EQ(screen(), c.p);
  }
  EXPECT_EQ(CVgifcreate("no/such/folder/x.gif", 640, 480, 16, 6), 1);
}

}  // namespace
