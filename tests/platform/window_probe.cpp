// A program with the real window that logs every event except ticks to
// standard output, one line each, for the window test to read. It shows
// sample text in both fonts so that a screenshot can be judged.
#include <cstdio>
#include <initializer_list>

#include "cv.h"

int main(void) {
  CVPcreatewindow("Relocan", nullptr, nullptr, 1);
  static const uint8_t palette[16 * 3] = {
      63, 63, 63, 0, 0, 0, 0, 0, 42, 42, 0, 0, 0, 42, 0, 42, 42, 42, 21, 21, 21, 63, 63, 21,
      0, 42, 42, 42, 0, 42, 42, 21, 0, 21, 21, 63, 21, 63, 21, 63, 21, 21, 32, 32, 32, 48, 48, 48};
  CVPsetpalette(palette, 16);
  CVPsetcolor(0);
  CVPfillrect(0, 0, 640, 480);
  static const char *const lines[] = {"Relocan  Migration Policy  1990 Census",
                                      "Population 29,760,0210   Seats 52",
                                      "The quick brown fox jumps over the lazy dog.",
                                      "0123456789 ([{|}]) $%&@ gjpqy"};
  int y = 30;
  for (int font : {10, 15}) {
    CVPsetfont(font);
    CVPsetcolor(1);
    for (const char *l : lines) {
      CVPtext(20, y, l);
      y += 18;
    }
    y += 10;
  }
  CVPsetcolor(2);
  CVPframerect(20, y, 100, 20);
  CVPsetcolor(4);
  CVPpoint star[5] = {{400, 200}, {429, 290}, {352, 235}, {448, 235}, {371, 290}};
  CVPfillpoly(5, star);
  CVPsetfont(10);
  std::printf("ascent %d %d width %d\n", CVPfontascent(), (CVPsetfont(15), CVPfontascent()),
              (CVPsetfont(10), CVPtextwidth("Relocan")));
  std::fflush(stdout);
  long ticks = 0;
  for (;;) {
    CVevent ev;
    CVPnextevent(&ev);
    switch (ev.type) {
      case CVREDRAW: std::printf("redraw\n"); break;
      case CVBUTTONDOWN: std::printf("down %d %d\n", ev.x, ev.y); break;
      case CVBUTTONUP: std::printf("up %d %d\n", ev.x, ev.y); break;
      case CVKEY: std::printf("key %d\n", ev.key); break;
      default:
        if (++ticks % 100 == 0) std::printf("ticks %ld at %d %d\n", ticks, ev.x, ev.y);
        break;
    }
    std::fflush(stdout);
  }
}
