// The real window at a given scale showing an indexed PNG, drawn the way
// the program draws: first a whole frame of other colours, then the
// picture's own pixels in rectangles that start and end at odd pixels,
// each presented as the dirty part it is. It then says which way the
// frames went ("shared" or "sdl") and "shown", and waits to be looked at
// without reading events: an exposure would repaint the whole frame and
// hide a part that was never sent.
// Usage: frame_probe PICTURE.png SCALE
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "backend_sdl.h"
#include "cv.h"
#include "input.h"
#include "png.h"
#include "surface.h"

int main(int argc, char **argv) {
  IndexedImage picture;
  std::string error;
  if (argc != 3 || !readpng(argv[1], &picture, &error) || picture.w != SURFACE_W || picture.h != SURFACE_H) {
    std::fprintf(stderr, "frame_probe: %s\n", argc == 3 ? error.c_str() : "usage: frame_probe PICTURE.png SCALE");
    return 2;
  }
  CVPcreatewindow("Relocan", std::atoi(argv[2]));
  uint8_t rgb[256 * 3];
  int colours = int(picture.palette.size() / 3);
  for (size_t i = 0; i < picture.palette.size(); i++) rgb[i] = uint8_t(picture.palette[i] >> 2);
  CVPsetpalette(rgb, colours);
  // Every pixel another colour than the picture's first.
  uint8_t row[SURFACE_W];
  for (int y = 0; y < SURFACE_H; y++) {
    for (int x = 0; x < SURFACE_W; x++) row[x] = uint8_t((picture.pixels[size_t(y) * SURFACE_W + x] + 1) % colours);
    CVPwriterow(0, y, row, SURFACE_W);
  }
  backend_present();
  struct Piece {
    int x0, y0, x1, y1;
  } pieces[] = {{0, 0, 640, 61}, {0, 61, 13, 480}, {13, 61, 333, 301}, {333, 61, 640, 301}, {13, 301, 640, 480}};
  for (const Piece &p : pieces) {
    for (int y = p.y0; y < p.y1; y++) CVPwriterow(p.x0, y, &picture.pixels[size_t(y) * SURFACE_W + p.x0], p.x1 - p.x0);
    backend_present();
  }
  std::printf("%s\nshown\n", backend_shares_pixels() ? "shared" : "sdl");
  std::fflush(stdout);
  for (;;) pause();
}
