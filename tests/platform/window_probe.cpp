// A program with the real window that logs every event except ticks to
// standard output, one line each, for the window test to read. It shows
// sample text in both fonts so that a screenshot can be judged. It never
// hands an event to the dispatcher, whose pointer stays at (320, 240) while
// the events carry other positions: a tick could always matter, so the
// window keeps ticking, which the window test checks.
//
// With --quit-after-failed-request it instead ends through CVquit while a
// request that the X server refuses is still unanswered, as SDL's own wake-up
// message to a window being destroyed can be; it must still end with 0.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cv.h"
#include "input.h"

namespace {

[[noreturn]] void quit_after_failed_request(void) {
  SDL_Window *window = SDL_GetWindowFromID(1);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    std::fprintf(stderr, "window_probe: no X11 window\n");
    std::_Exit(2);
  }
  Display *d = info.info.x11.display;
  Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, gone);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.format = 8;
  // Left in Xlib's buffer: a flush here could already read the refusal, before
  // the window is being closed. Destroying the window sends it.
  XSendEvent(d, gone, False, NoEventMask, &e);
  CVquit(nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  CVPcreatewindow("Relocan", 0);
  if (argc > 1 && std::strcmp(argv[1], "--quit-after-failed-request") == 0) quit_after_failed_request();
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
