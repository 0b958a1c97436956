// One present of a fully changed frame through the real window (needs a
// display; bench/idle_cpu.sh shows how to run it under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "cv.h"
#include "surface.h"
#include "input.h"

namespace {

void BM_PresentFullFrame(benchmark::State &state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  static bool open = false;
  if (!open) {
    CVPcreatewindow("Relocan", 0);
    uint8_t rgb[48];
    for (int i = 0; i < 48; i++) rgb[i] = uint8_t(i);
    CVPsetpalette(rgb, 16);
    open = true;
  }
  CVPsetcolor(3);
  CVPfillrect(0, 0, 640, 480);
  for (auto _ : state) {
    surface_mark_dirty(0, 0, SURFACE_W, SURFACE_H);
    backend_present();
  }
}
BENCHMARK(BM_PresentFullFrame);

}  // namespace
