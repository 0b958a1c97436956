// window_pixels.h — rows of the indexed surface as the window's 32-bit
// pixels, magnified by whole pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// out[x * k .. x * k + k - 1] = table[in[x]] for x from 0 to n - 1.
void window_row(const uint8_t *in, int n, const uint32_t table[256], int k, uint32_t *out);

// The h rows of n indexes at in (inpitch bytes apart) as k x k blocks of
// their entries, n * k pixels a row at out (outpitch bytes apart, 4-byte
// aligned), k from 1 to 4: each row made once, then written k times.
void window_block(const uint8_t *in, size_t inpitch, int n, int h, const uint32_t table[256], int k, uint8_t *out,
                  size_t outpitch);

// The instruction sets the pixels are made with: the widest the processor
// has, or at most the one a test sets to reach the narrower ways.
enum { WINDOW_PIXELS_PLAIN, WINDOW_PIXELS_SSSE3, WINDOW_PIXELS_AVX2, WINDOW_PIXELS_AVX512 };
int window_pixels_widest(void);       // the processor's
void window_pixels_limit(int set);    // use at most this one
