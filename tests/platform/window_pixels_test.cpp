// Rows of indexes as magnified window pixels: every output pixel is the
// table's entry for the index it magnifies, at each scale, for rows of
// indexes 0 to 15 (looked up sixteen at a time where the processor can),
// rows that break off into higher indexes part way, and lengths that are no
// multiple of sixteen.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "window_pixels.h"

namespace {

TEST(WindowPixels, EachIndexBecomesKPixelsOfItsEntry) {
  uint32_t table[256];
  for (int i = 0; i < 256; i++) table[i] = 0xFF000000u | uint32_t(i) * 0x010307u;
  std::mt19937 rng(7);
  struct Row {
    const char *what;
    int n, top, high_from;  // indexes below top; from high_from on also up to 255
  } rows[] = {
      {"16 colours, whole sixteens", 640, 16, 640},
      {"16 colours, a ragged end", 637, 16, 637},
      {"a high index part way", 640, 16, 300},
      {"all 256", 640, 256, 0},
      {"shorter than sixteen", 9, 16, 9},
  };
  for (const Row &r : rows)
    for (int k = 1; k <= 4; k++) {
      std::vector<uint8_t> in(size_t(r.n));
      for (int x = 0; x < r.n; x++) in[size_t(x)] = uint8_t(rng() % (x >= r.high_from ? 256 : r.top));
      std::vector<uint32_t> out(size_t(r.n) * k + 1, 0x12345678u);
      window_row(in.data(), r.n, table, k, out.data());
      for (int x = 0; x < r.n * k; x++)
        ASSERT_EQ(out[size_t(x)], table[in[size_t(x / k)]]) << r.what << ", scale " << k << ", pixel " << x;
      EXPECT_EQ(out.back(), 0x12345678u) << r.what << ", scale " << k << ": written past the row";
    }
}

}  // namespace
