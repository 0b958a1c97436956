// Presenting a fully changed frame through the real window at each
// magnification from 1 to 4, against SDL's own update of the same window
// (SDL_UpdateWindowSurface), in the same run. Needs a display whose screen
// holds the window at 4 (2560 x 1920), for instance
// Xvfb :9 -screen 0 2600x2000x24 and DISPLAY=:9.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "../ratios.h"
#include "backend_sdl.h"
#include "cv.h"
#include "input.h"
#include "surface.h"

namespace {

int open_scale = 0;

// The window at magnification k, showing a frame of all 16 colours.
bool open_window(benchmark::State &st, int k) {
  if (!std::getenv("DISPLAY")) {
    st.SkipWithError("no DISPLAY");
    return false;
  }
  if (open_scale == k) return true;
  if (open_scale) CVPclose();
  CVPcreatewindow("Relocan", k);
  uint8_t rgb[48];
  for (int i = 0; i < 48; i++) rgb[i] = uint8_t(i);
  CVPsetpalette(rgb, 16);
  for (int i = 0; i < 16; i++) {
    CVPsetcolor(i);
    CVPfillrect(i * 40, 0, 40, 480);
    CVPline(0, i * 30, 639, 479 - i * 30);
  }
  backend_present();
  open_scale = k;
  return true;
}

void BM_Present(benchmark::State &st, int k) {
  if (!open_window(st, k)) return;
  for (auto _ : st) {
    surface_mark_dirty(0, 0, SURFACE_W, SURFACE_H);
    backend_present();
  }
}

// What SDL does for the same window with nothing to convert or magnify.
// With `changed`, the update of a frame that changed since the last one, as
// every present is: the window surface is rewritten before each update,
// outside the time. Without, the server is sent the very bytes it copied
// last time, still in its cache; with, they come fresh from our writes.
void update_window_surface(benchmark::State &st, int k, bool changed) {
  if (!open_window(st, k)) return;
  SDL_Window *w = SDL_GetWindowFromID(backend_window_id());
  SDL_Surface *s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!s) return st.SkipWithError("no window surface");
  int frame = 0;
  for (auto _ : st) {
    if (changed) {
      st.PauseTiming();
      std::memset(s->pixels, 0x20 + (frame++ & 0x3f), size_t(s->pitch) * size_t(s->h));
      st.ResumeTiming();
    }
    SDL_UpdateWindowSurface(w);
  }
}
void BM_UpdateWindowSurface(benchmark::State &st, int k) { update_window_surface(st, k, false); }
void BM_UpdateChangedWindowSurface(benchmark::State &st, int k) { update_window_surface(st, k, true); }

#define AT_SCALE(k)                                              \
  BENCHMARK_CAPTURE(BM_Present, scale##k, k)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_UpdateWindowSurface, scale##k, k)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_UpdateChangedWindowSurface, scale##k, k)->Unit(benchmark::kMicrosecond)
AT_SCALE(1);
AT_SCALE(2);
AT_SCALE(3);
AT_SCALE(4);

}  // namespace

int main(int argc, char **argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_Present/scale1", "BM_UpdateWindowSurface/scale1", 1.3},
                                 {"BM_Present/scale2", "BM_UpdateWindowSurface/scale2", 1.3},
                                 {"BM_Present/scale3", "BM_UpdateWindowSurface/scale3", 1.3},
                                 {"BM_Present/scale4", "BM_UpdateWindowSurface/scale4", 1.3},
                                 {"BM_Present/scale1", "BM_UpdateChangedWindowSurface/scale1", 1.3},
                                 {"BM_Present/scale2", "BM_UpdateChangedWindowSurface/scale2", 1.3},
                                 {"BM_Present/scale3", "BM_UpdateChangedWindowSurface/scale3", 1.3},
                                 {"BM_Present/scale4", "BM_UpdateChangedWindowSurface/scale4", 1.3},
                                 {"BM_Present/scale2", "BM_Present/scale1", 0},
                                 {"BM_Present/scale3", "BM_Present/scale1", 0},
                                 {"BM_Present/scale4", "BM_Present/scale1", 0}});
}
