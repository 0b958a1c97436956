// window_pixels.h — rows of the indexed surface as the window's 32-bit
// pixels, magnified across by whole pixels.
#pragma once

#include <cstdint>

// out[x * k .. x * k + k - 1] = table[in[x]] for x from 0 to n - 1.
void window_row(const uint8_t *in, int n, const uint32_t table[256], int k, uint32_t *out);
