// window_pixels.cpp — rows of the indexed surface as the window's 32-bit
// pixels. A look-up a pixel costs more than the window system's own copy of
// the frame, so where the processor can and the row holds only indexes 0 to
// 15 (a 16-colour palette) they are looked up sixteen at a time: with a
// permutation of the sixteen entries, or four byte shuffles; every other
// pixel one at a time.
//
// Whole blocks go to memory that the window system reads next, from
// another processor. An ordinary store first fetches its line, and here
// the line sits in the reader's cache from the frame before: that fetch
// costs several times the store, so the rows are streamed past the cache,
// in the widest stores the processor has (whole lines write three times as
// fast as quarters).
#include "window_pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define WINDOW_PIXELS_X86 1
#endif

namespace {

// The widest set in use: the processor's, or less where a test asks.
int widest(void) {
  static const int has =
#ifdef WINDOW_PIXELS_X86
      __builtin_cpu_supports("avx512f")  ? WINDOW_PIXELS_AVX512
      : __builtin_cpu_supports("avx2")   ? WINDOW_PIXELS_AVX2
      : __builtin_cpu_supports("ssse3") ? WINDOW_PIXELS_SSSE3
                                         :
#endif
                                         WINDOW_PIXELS_PLAIN;
  return has;
}
int limit = WINDOW_PIXELS_AVX512;
#ifdef WINDOW_PIXELS_X86
int in_use(void) { return std::min(widest(), limit); }
#endif

void one_at_a_time(const uint8_t *in, int n, const uint32_t *table, int k, uint32_t *out) {
  for (int x = 0; x < n; x++) {
    uint32_t c = table[in[x]];
    for (int i = 0; i < k; i++) *out++ = c;
  }
}

#ifdef WINDOW_PIXELS_X86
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

// The same with byte shuffles: each of a pixel's four bytes is a shuffle of a 16-byte table by the indexes, and
// the four results are interleaved into pixels. Returns the pixels done.
template <int K>
__attribute__((target("ssse3"))) int shuffled(const uint8_t *in, int n, const uint32_t *table,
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

// Sixteen pixels at a time while they are indexes 0 to 15: the indexes
// widened to 32 bits pick from the sixteen entries in one permutation, and
// K permutations of the result give the pixels K times each. (The zeroing
// forms of the two calls, as GCC 12 takes the others' undefined start for
// an uninitialised variable.)
template <int K>
__attribute__((target("avx512f"))) int permuted(const uint8_t *in, int n, const uint32_t *table, uint32_t *out) {
  const __m512i entries = _mm512_loadu_si512(table);
  __m512i spread[K];  // spread[j][i] = (16 j + i) / K
  for (int j = 0; j < K; j++) {
    alignas(64) int32_t at[16];
    for (int i = 0; i < 16; i++) at[i] = (16 * j + i) / K;
    spread[j] = _mm512_load_si512(at);
  }
  const __m128i high = _mm_set1_epi8(char(0xF0));
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
    if (!_mm_testz_si128(index, high)) break;
    __m512i p = _mm512_maskz_permutexvar_epi32(0xFFFF, _mm512_maskz_cvtepu8_epi32(0xFFFF, index), entries);
    if constexpr (K == 1) {
      _mm512_storeu_si512(out, p);
    } else {
      for (int j = 0; j < K; j++) _mm512_storeu_si512(out + 16 * j, _mm512_maskz_permutexvar_epi32(0xFFFF, spread[j], p));
    }
    out += 16 * K;
  }
  return x;
}

// n pixels (a multiple of 4, 16 or 32) streamed to out, aligned to the
// store's width.
void stream16(uint32_t *out, const uint32_t *row, size_t n) {
  for (size_t x = 0; x < n; x += 4)
    _mm_stream_si128(reinterpret_cast<__m128i *>(out + x), _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x)));
}
__attribute__((target("avx2"))) void stream32(uint32_t *out, const uint32_t *row, size_t n) {
  for (size_t x = 0; x < n; x += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i *>(out + x),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + x)));
}
__attribute__((target("avx512f"))) void stream64(uint32_t *out, const uint32_t *row, size_t n) {
  for (size_t x = 0; x < n; x += 16) _mm512_stream_si512(reinterpret_cast<__m512i *>(out + x), _mm512_loadu_si512(row + x));
}
#endif

template <int K>
int sixteen_at_a_time(const uint8_t *in, int n, const uint32_t *table, uint32_t *out) {
#ifdef WINDOW_PIXELS_X86
  switch (in_use()) {
    case WINDOW_PIXELS_AVX512: return permuted<K>(in, n, table, out);
    case WINDOW_PIXELS_AVX2:
    case WINDOW_PIXELS_SSSE3: return shuffled<K>(in, n, table, out);
  }
#endif
  (void)in, (void)n, (void)table, (void)out;
  return 0;
}

// n pixels from a row made in the cache to their place in the window's
// memory: streamed between the ends that are not aligned to the store.
void put_row(uint32_t *out, const uint32_t *row, size_t n) {
  size_t head = 0, body = 0;
#ifdef WINDOW_PIXELS_X86
  void (*stream)(uint32_t *, const uint32_t *, size_t) = nullptr;
  size_t width = 0;  // in pixels
  switch (in_use()) {
    case WINDOW_PIXELS_AVX512: stream = stream64, width = 16; break;
    case WINDOW_PIXELS_AVX2: stream = stream32, width = 8; break;
    case WINDOW_PIXELS_SSSE3: stream = stream16, width = 4; break;
  }
  if (stream) {
    head = std::min(n, (width * 4 - reinterpret_cast<uintptr_t>(out) % (width * 4)) % (width * 4) / 4);
    body = (n - head) / width * width;
    std::memcpy(out, row, head * 4);
    stream(out + head, row + head, body);
  }
#endif
  std::memcpy(out + head + body, row + head + body, (n - head - body) * 4);
}

}  // namespace

int window_pixels_widest(void) { return widest(); }
void window_pixels_limit(int set) { limit = set; }

void window_row(const uint8_t *in, int n, const uint32_t table[256], int k, uint32_t *out) {
  int done = 0;
  switch (k) {
    case 1: done = sixteen_at_a_time<1>(in, n, table, out); break;
    case 2: done = sixteen_at_a_time<2>(in, n, table, out); break;
    case 3: done = sixteen_at_a_time<3>(in, n, table, out); break;
    case 4: done = sixteen_at_a_time<4>(in, n, table, out); break;
  }
  one_at_a_time(in + done, n - done, table, k, out + size_t(done) * size_t(k));
}

void window_block(const uint8_t *in, size_t inpitch, int n, int h, const uint32_t table[256], int k, uint8_t *out,
                  size_t outpitch) {
  constexpr int chunk = 256;  // indexes a pass: k * chunk pixels stay in the first-level cache
  alignas(64) uint32_t row[4 * chunk];
  if (k < 1 || k > 4) return;
  for (int y = 0; y < h; y++, in += inpitch, out += size_t(k) * outpitch)
    for (int x = 0; x < n; x += chunk) {
      int m = std::min(chunk, n - x);
      window_row(in + x, m, table, k, row);
      for (int i = 0; i < k; i++)
        put_row(reinterpret_cast<uint32_t *>(out + size_t(i) * outpitch) + size_t(x) * k, row, size_t(m) * k);
    }
#ifdef WINDOW_PIXELS_X86
  _mm_sfence();  // streamed stores are seen by others in no set order until this
#endif
}
