// window_pixels.cpp — rows of the indexed surface as the window's 32-bit
// pixels. A look-up a pixel costs more than the window system's own copy of
// the frame, so where the processor has a byte shuffle and the row holds
// only indexes 0 to 15 (a 16-colour palette) they are looked up sixteen at
// a time; every other pixel one at a time.
#include "window_pixels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WINDOW_PIXELS_SHUFFLE 1
#endif

namespace {

void one_at_a_time(const uint8_t *in, int n, const uint32_t *table, int k, uint32_t *out) {
  for (int x = 0; x < n; x++) {
    uint32_t c = table[in[x]];
    for (int i = 0; i < k; i++) *out++ = c;
  }
}

#ifdef WINDOW_PIXELS_SHUFFLE
// Four pixels, each stored K times (1 to 4).
template <int K>
__attribute__((target("ssse3"), always_inline)) inline uint32_t *put4(uint32_t *out, __m128i p) {
  auto put = [&out](__m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
    out += 4;
  };
  if constexpr (K == 1) {
    put(p);
  } else if constexpr (K == 2) {
    put(_mm_unpacklo_epi32(p, p));
    put(_mm_unpackhi_epi32(p, p));
  } else if constexpr (K == 3) {  // a a a b, b b c c, c d d d
    put(_mm_shuffle_epi32(p, 0x40));
    put(_mm_shuffle_epi32(p, 0xA5));
    put(_mm_shuffle_epi32(p, 0xFE));
  } else {
    put(_mm_shuffle_epi32(p, 0x00));
    put(_mm_shuffle_epi32(p, 0x55));
    put(_mm_shuffle_epi32(p, 0xAA));
    put(_mm_shuffle_epi32(p, 0xFF));
  }
  return out;
}

// Sixteen pixels at a time while they are indexes 0 to 15: each of a
// pixel's four bytes is a shuffle of a 16-byte table by the indexes, and
// the four results are interleaved into pixels. Returns the pixels done.
template <int K>
__attribute__((target("ssse3"))) int sixteen_at_a_time(const uint8_t *in, int n, const uint32_t *table,
                                                       uint32_t *out) {
  // The four byte tables, made again only when the first 16 entries change.
  static uint32_t made_from[16];
  alignas(16) static uint8_t bytes[4][16];
  static bool made = false;
  if (!made || std::memcmp(made_from, table, sizeof made_from) != 0) {
    std::memcpy(made_from, table, sizeof made_from);
    for (int i = 0; i < 16; i++)
      for (int b = 0; b < 4; b++) bytes[b][i] = uint8_t(table[i] >> (8 * b));
    made = true;
  }
  const __m128i t0 = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes[0]));
  const __m128i t1 = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes[1]));
  const __m128i t2 = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes[2]));
  const __m128i t3 = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes[3]));
  const __m128i high = _mm_set1_epi8(char(0xF0)), zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(index, high), zero)) != 0xFFFF) break;
    __m128i b0 = _mm_shuffle_epi8(t0, index), b1 = _mm_shuffle_epi8(t1, index);
    __m128i b2 = _mm_shuffle_epi8(t2, index), b3 = _mm_shuffle_epi8(t3, index);
    __m128i lo01 = _mm_unpacklo_epi8(b0, b1), hi01 = _mm_unpackhi_epi8(b0, b1);
    __m128i lo23 = _mm_unpacklo_epi8(b2, b3), hi23 = _mm_unpackhi_epi8(b2, b3);
    out = put4<K>(out, _mm_unpacklo_epi16(lo01, lo23));
    out = put4<K>(out, _mm_unpackhi_epi16(lo01, lo23));
    out = put4<K>(out, _mm_unpacklo_epi16(hi01, hi23));
    out = put4<K>(out, _mm_unpackhi_epi16(hi01, hi23));
  }
  return x;
}
#endif

}  // namespace

void window_row(const uint8_t *in, int n, const uint32_t table[256], int k, uint32_t *out) {
  int done = 0;
#ifdef WINDOW_PIXELS_SHUFFLE
  static const bool shuffle = __builtin_cpu_supports("ssse3");
  if (shuffle) {
    switch (k) {
      case 1: done = sixteen_at_a_time<1>(in, n, table, out); break;
      case 2: done = sixteen_at_a_time<2>(in, n, table, out); break;
      case 3: done = sixteen_at_a_time<3>(in, n, table, out); break;
      case 4: done = sixteen_at_a_time<4>(in, n, table, out); break;
    }
  }
#endif
  one_at_a_time(in + done, n - done, table, k, out + size_t(done) * size_t(k));
}
