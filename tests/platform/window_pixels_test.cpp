// Rows of indexes as magnified window pixels: every output pixel is the
// table's entry for the index it magnifies, at each scale, for rows of
// indexes 0 to 15 (looked up sixteen at a time where the processor can),
// rows that break off into higher indexes part way, and lengths that are no
// multiple of sixteen; and with every narrower instruction set the
// processor has, as another processor would take the narrower way.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "window_pixels.h"

namespace {

const char *set_name(int set) {
  static const char *const names[] = {"plain", "SSSE3", "AVX2", "AVX-512"};
  return names[set];
}

struct Table {
  uint32_t entry[256];
  Table() {
    for (int i = 0; i < 256; i++) entry[i] = 0xFF000000u | uint32_t(i) * 0x010307u;
  }
};

// Indexes below top, and from high_from on below 256.
std::vector<uint8_t> indexes(std::mt19937 &rng, int n, int top, int high_from) {
  std::vector<uint8_t> in(static_cast<size_t>(n));
  for (int x = 0; x < n; x++) in[size_t(x)] = uint8_t(rng() % unsigned(x >= high_from ? 256 : top));
  return in;
}

class EverySet : public testing::Test {
 protected:
  void TearDown() override { window_pixels_limit(WINDOW_PIXELS_AVX512); }
};

TEST_F(EverySet, EachIndexBecomesKPixelsOfItsEntry) {
  const Table t;
  std::mt19937 rng(7);
  struct Row {
    const char *what;
    int n, top, high_from;
  } rows[] = {
      {"16 colours, whole sixteens", 640, 16, 640},
      {"16 colours, a ragged end", 637, 16, 637},
      {"a high index part way", 640, 16, 300},
      {"all 256", 640, 256, 0},
      {"shorter than sixteen", 9, 16, 9},
  };
  for (int set = WINDOW_PIXELS_PLAIN; set <= window_pixels_widest(); set++) {
    window_pixels_limit(set);
    for (const Row &r : rows)
      for (int k = 1; k <= 4; k++) {
        std::vector<uint8_t> in = indexes(rng, r.n, r.top, r.high_from);
        std::vector<uint32_t> out(size_t(r.n) * k + 1, 0x12345678u);
        window_row(in.data(), r.n, t.entry, k, out.data());
        for (int x = 0; x < r.n * k; x++)
          ASSERT_EQ(out[size_t(x)], t.entry[in[size_t(x / k)]])
              << set_name(set) << ", " << r.what << ", scale " << k << ", pixel " << x;
        EXPECT_EQ(out.back(), 0x12345678u) << set_name(set) << ", " << r.what << ", scale " << k << ": written past";
      }
  }
}

// A block of a wider picture into a window whose rows are longer than the
// block, starting at any pixel (so the streamed stores start unaligned),
// wider than one pass of the row buffer: each k x k block holds its entry
// and nothing around the block is touched.
TEST_F(EverySet, BlocksFillTheirRectangleExactly) {
  const Table t;
  std::mt19937 rng(11);
  constexpr int W = 640, H = 6;  // the picture
  struct Block {
    const char *what;
    int x0, n, top, high_from;
  } blocks[] = {
      {"the whole width", 0, 640, 16, 640},
      {"from an odd pixel, ragged", 13, 601, 16, 601},
      {"one pixel", 77, 1, 16, 1},
      {"high indexes part way", 5, 530, 16, 260},
      {"all 256 from an odd pixel", 3, 300, 256, 0},
  };
  for (int set = WINDOW_PIXELS_PLAIN; set <= window_pixels_widest(); set++) {
    window_pixels_limit(set);
    for (const Block &b : blocks)
      for (int k = 1; k <= 4; k++) {
        std::vector<uint8_t> picture(size_t(W) * H);
        for (int y = 0; y < H; y++) {
          std::vector<uint8_t> row = indexes(rng, W, b.top, b.x0 + b.high_from);
          std::copy(row.begin(), row.end(), picture.begin() + y * W);
        }
        const int ww = W * k + 7, wh = H * k + 1;  // the window, a little larger than the picture
        const uint32_t untouched = 0x0BADF00Du;
        std::vector<uint32_t> window(size_t(ww) * wh, untouched);
        const int y0 = 1, h = H - 2;
        window_block(picture.data() + y0 * W + b.x0, W, b.n, h, t.entry, k,
                     reinterpret_cast<uint8_t *>(window.data() + size_t(y0) * k * ww + size_t(b.x0) * k),
                     size_t(ww) * sizeof(uint32_t));
        for (int y = 0; y < wh; y++)
          for (int x = 0; x < ww; x++) {
            int sx = x / k, sy = y / k;
            bool inside = sy >= y0 && sy < y0 + h && sx >= b.x0 && sx < b.x0 + b.n;
            uint32_t want = inside ? t.entry[picture[size_t(sy) * W + sx]] : untouched;
            ASSERT_EQ(window[size_t(y) * ww + x], want)
                << set_name(set) << ", " << b.what << ", scale " << k << ", window pixel (" << x << ", " << y << ")";
          }
      }
  }
}

}  // namespace
