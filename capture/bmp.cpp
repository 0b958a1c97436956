// bmp.cpp — the screen as an uncompressed 16-colour bitmap file, bottom
// row first, two pixels to a byte.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BMP_PACK_AVX2 1
#endif

#include "capture.h"
#include "cv.h"
#include "runtime.h"

namespace {

enum { WIDTH = 640, HEIGHT = 480, ROWBYTES = WIDTH / 2, COLORS = 16 };
enum { FILEHEADER = 14, INFOHEADER = 40, COLORTABLE = 4 * COLORS };
constexpr uint32_t PIXELS_AT = FILEHEADER + INFOHEADER + COLORTABLE;  // 118
constexpr uint32_t IMAGE_SIZE = ROWBYTES * HEIGHT;                    // 153600
static_assert(PIXELS_AT + IMAGE_SIZE == BMP_FILE_SIZE);

void le16(uint8_t *p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void le32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

// The file header goes out field by field, as the format lists it.
bool write_file_header(FILE *f) {
  uint8_t magic[2], size[4], reserved[2], offset[4];
  le16(magic, 19778);  // "BM"
  le32(size, PIXELS_AT + IMAGE_SIZE);
  le16(reserved, 0);
  le32(offset, PIXELS_AT);
  return capture_put(f, magic, 2) && capture_put(f, size, 4) && capture_put(f, reserved, 2) &&
         capture_put(f, reserved, 2) && capture_put(f, offset, 4);
}

bool write_info_header(FILE *f) {
  uint8_t h[INFOHEADER] = {};
  le32(h + 0, INFOHEADER);
  le32(h + 4, WIDTH);
  le32(h + 8, HEIGHT);  // positive: bottom row first
  le16(h + 12, 1);      // planes
  le16(h + 14, 4);      // bits per pixel
  le32(h + 20, IMAGE_SIZE);
  le32(h + 32, COLORS);  // colours used
  le32(h + 36, COLORS);  // important colours
  return capture_put(f, h, sizeof h);
}

bool write_color_table(FILE *f) {
  uint8_t t[COLORTABLE];
  for (int i = 0; i < COLORS; i++) {
    t[4 * i + 0] = uint8_t(capture_component(PaletteRGB[i][2]) * 4);
    t[4 * i + 1] = uint8_t(capture_component(PaletteRGB[i][1]) * 4);
    t[4 * i + 2] = uint8_t(capture_component(PaletteRGB[i][0]) * 4);
    t[4 * i + 3] = 0;
  }
  return capture_put(f, t, sizeof t);
}

// Two pixels a byte, the left one in the high half: 32 pixels at a time as
// 16 pairs, each pair's first index the low byte (little-endian). Indexes
// beyond 15 cannot come back from CVPreadrow with a 16-entry palette; the
// mask keeps a neighbouring pixel intact all the same.
static_assert(std::endian::native == std::endian::little, "a pair's first index is its low byte");
void pack_pairs(const uint8_t *row, uint8_t *packed) {
  using Pairs = uint16_t __attribute__((vector_size(32)));
  using Bytes = uint8_t __attribute__((vector_size(16)));
  for (int k = 0; k < ROWBYTES; k += 16) {
    Pairs p;
    std::memcpy(&p, row + 2 * k, sizeof p);
    Bytes b = __builtin_convertvector((p & 15) << 4 | (p >> 8 & 15), Bytes);
    std::memcpy(packed + k, &b, sizeof b);
  }
}

#ifdef BMP_PACK_AVX2
// The same, 64 pixels at a time: each index cut to its four bits, then a
// pair made one byte as 16 times the first plus the second.
[[gnu::target("avx2")]] void pack_pairs_avx2(const uint8_t *row, uint8_t *packed) {
  const __m256i low = _mm256_set1_epi8(15);
  const __m256i weights = _mm256_set1_epi16(0x0110);  // the bytes 16, 1
  for (int k = 0; k < ROWBYTES; k += 32) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + 2 * k));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + 2 * k + 32));
    a = _mm256_maddubs_epi16(_mm256_and_si256(a, low), weights);
    b = _mm256_maddubs_epi16(_mm256_and_si256(b, low), weights);
    // The pack works within each half: put the four quarters back in order.
    __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(packed + k), bytes);
  }
}
#endif

void pack_row(const uint8_t *row, uint8_t *packed) {
#ifdef BMP_PACK_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return pack_pairs_avx2(row, packed);
#endif
  pack_pairs(row, packed);
}

}  // namespace

int CVwritebmp(FILE *f) {
  DrawingState saved = capture_state();
  if (!write_file_header(f)) {
    CVerror(CV_WARNING, "Error writing Bit Map File Header to file.\n");
    return 0;
  }
  if (!write_info_header(f)) {
    CVerror(CV_WARNING, "Error writing Bit Map Info Header to file.\n");
    return 0;
  }
  if (!write_color_table(f)) {
    CVerror(CV_WARNING, "Error writing Bit Map palette structure to file.\n");
    return 0;
  }
  // Both reports in one entry: the same lines, one write to the log.
  CVerror(CV_WARNING, "Struct Sizes:\n bmfh = %d, bmih = %d, acolors = %d\nDWORD = %d, CVWORD = %d, CVBYTE = %d\n",
          FILEHEADER, INFOHEADER, COLORTABLE, 4, 2, 1);
  capture_prepare();

  // Bottom row first, gathered in one block (all of them when memory
  // allows) and written as one; the block's rows are marked once all of
  // them have been read.
  RowBlock block = capture_rows(ROWBYTES, HEIGHT);
  uint8_t row[WIDTH];
  int filled = 0;
  for (int y = HEIGHT - 1; block.rows && y >= 0; y--) {
    CVPreadrow(y, row);
    pack_row(row, block.bytes.get() + size_t(filled++) * ROWBYTES);
    if (filled < block.rows && y > 0) continue;
    capture_mark_rows(y, filled);
    // The last rows also push out what the stream still holds, so that a
    // full disk shows here and not as a silent loss at close.
    if (!capture_put(f, block.bytes.get(), size_t(filled) * ROWBYTES) || (y == 0 && std::fflush(f) != 0))
      break;
    filled = 0;
  }
  if (filled || !block.rows) {
    CVerror(CV_WARNING, "Error writing Bit Map pixels to file.\n");
    return 0;
  }
  capture_end(saved);
  return 1;
}
