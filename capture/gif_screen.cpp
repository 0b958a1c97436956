// gif_screen.cpp — the screen through the GIF encoder, into the file that
// CVgifcreate opened.
#include <cstdint>

#include "capture.h"
#include "cv.h"
#include "runtime.h"

namespace {

// The coder asks for the rows in order, so the row before has been read in
// full and can be marked.
void screen_rows(int x, int y, int n, uint8_t *out) {
  static uint8_t row[640];
  CVPreadrow(y, x == 0 && n == 640 ? out : row);
  if (y > 0) capture_mark_rows(y - 1, 1);
  if (x == 0 && n == 640) return;
  for (int i = 0; i < n; i++) out[i] = x + i >= 0 && x + i < 640 ? row[x + i] : 0;
}

}  // namespace

int CVwritegif(void) {
  DrawingState saved = capture_begin();
  for (int i = 0; i < 16; i++)
    CVgifsetcolor(i, capture_component(PaletteRGB[i][0]), capture_component(PaletteRGB[i][1]),
                  capture_component(PaletteRGB[i][2]));
  int result = 1;
  if (gif_compressrows(0, 0, -1, -1, screen_rows) != 0) {
    CVerror(CV_WARNING, "Error compressing GIF file.\n");
    gif_discard();
    result = 0;
  } else if (CVgifclose() != 0) {
    CVerror(CV_WARNING, "Error closing GIF file.\n");
    result = 0;
  }
  capture_end(saved);
  return result;
}
