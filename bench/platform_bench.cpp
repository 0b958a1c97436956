// Drawing on the indexed surface: the costs every screen update is made of.
#include <benchmark/benchmark.h>

#include "cv.h"
#include "input.h"

namespace {

void open_window(void) {
  static bool open = false;
  if (open) return;
  CVPcreatewindow("Relocan", 0);
  uint8_t rgb[48] = {};
  CVPsetpalette(rgb, 16);
  open = true;
}

void BM_FillWholeSurface(benchmark::State &state) {
  open_window();
  int k = 0;
  for (auto _ : state) {
    CVPsetcolor(++k & 15);
    CVPfillrect(0, 0, 640, 480);
  }
}
BENCHMARK(BM_FillWholeSurface);

// 1000 draws of a 20-character string per iteration.
void BM_Text1000x20(benchmark::State &state) {
  open_window();
  CVPsetcolor(1);
  for (auto _ : state) {
    for (int i = 0; i < 1000; i++) CVPtext(10 + (i & 63), 20 + (i % 440), "Population 297600210");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Text1000x20);

void BM_WriteRow640(benchmark::State &state) {
  open_window();
  uint8_t row[640];
  for (int i = 0; i < 640; i++) row[i] = uint8_t(i & 15);
  int y = 0;
  for (auto _ : state) {
    CVPwriterow(0, y, row, 640);
    y = (y + 1) % 480;
  }
}
BENCHMARK(BM_WriteRow640);

void BM_FillStarPolygon(benchmark::State &state) {
  open_window();
  CVPpoint star[5] = {{320, 40}, {500, 440}, {80, 190}, {560, 190}, {140, 440}};
  for (auto _ : state) CVPfillpoly(5, star);
}
BENCHMARK(BM_FillStarPolygon);

}  // namespace
