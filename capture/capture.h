// capture.h — what the screen capture writers share inside the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "drawing_state.h"

// The drawing state a writer changes while it runs: it paints its progress
// marks in white in the window "root", and puts the caller's colour and
// window back when it has finished (by index: names need not be unique).
DrawingState capture_state(void);             // remember the colour and window
void capture_prepare(void);                   // white in "root", for the marks
DrawingState capture_begin(void);             // both of the above
void capture_end(const DrawingState &saved);  // put back, then repaint everything
void capture_mark_rows(int y, int n);         // progress marks on screen rows y .. y + n - 1

// A BMP capture's size: it never changes.
constexpr size_t BMP_FILE_SIZE = 153718;

// The component a palette entry shows: the display keeps the low 6 bits
// (times 4 they fill a byte), so the files describe the same colour.
inline int capture_component(uint8_t v) { return v & 63; }

// Rows gathered to go out in one write: a system call a row costs the BMP
// and EPS writers more than making the rows. Room for all the rows asked
// for when memory allows, else for one (rows 0: not even that).
struct RowBlock {
  std::unique_ptr<uint8_t[]> bytes;
  int rows;
};
RowBlock capture_rows(size_t row_bytes, int rows);

// One checked write: true when all n bytes went to f.
inline bool capture_put(FILE *f, const void *data, size_t n) {
  return std::fwrite(data, 1, n, f) == n;
}

// GIF encoder internals: the coder behind CVgifcompressimage; the same
// image from a source of whole rows (n indexes of row y from column x),
// which spares the screen a call per pixel; and the way out after a
// failure, which closes and forgets the file without a trailer.
int CVlzwcompress(int codesize);
using GifRowFunc = void (*)(int x, int y, int n, uint8_t *out);
int gif_compressrows(int left, int top, int width, int height, GifRowFunc rows);
void gif_discard(void);
