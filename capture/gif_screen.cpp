// gif_screen.cpp — the screen through the GIF encoder, into the file that
// CVgifcreate opened.
#include <cstdint>

#include "capture.h"
#include "cv.h"

namespace {

uint8_t row[640];

// The coder asks for pixels in order, so a row is read when its first pixel
// is wanted; the row before it has been read in full and can be marked.
int screen_pixel(int x, int y) {
  if (x == 0) {
    CVPreadrow(y, row);
    if (y > 0) capture_mark_row(y - 1);
  }
  return x >= 0 && x < 640 ? row[x] : 0;
}

}  // namespace

int CVwritegif(void) {
  CaptureState saved = capture_begin();
  for (int i = 0; i < 16; i++)
    CVgifsetcolor(i, capture_component(PaletteRGB[i][0]), capture_component(PaletteRGB[i][1]),
                  capture_component(PaletteRGB[i][2]));
  int result = 1;
  if (CVgifcompressimage(0, 0, -1, -1, screen_pixel) != 0) {
    CVerror(0, "Error compressing GIF file.\n");
    gif_discard();
    result = 0;
  } else if (CVgifclose() != 0) {
    CVerror(0, "Error closing GIF file.\n");
    result = 0;
  }
  capture_end(saved);
  return result;
}
