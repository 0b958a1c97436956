// Screen capture: each writer on the 1980 screen, and giflib's encoder on
// the same pixels in the same run, with the ratio of the two GIF times.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cstdio>

#include "headless_program.h"
#include "runtime.h"

namespace {

// The captures go to the program's working directory, removed at exit.
using bench::start_program;

int no_repaint(const char *, int, int, int) { return 0; }

// One capture of the given type; the file is removed again. Without the
// repaint the figure is the writer's own work.
bool capture_once(int type) {
  char name[CV_NAMEBUF] = "apprtn";
  if (!CVsavescreen(name, type)) return false;
  std::remove(name);
  return true;
}

void BM_Capture(benchmark::State &st, int type, bool repaint) {
  start_program();
  CVcommandfunc hook = redrawhook;
  if (!repaint) redrawhook = no_repaint;
  for (auto _ : st)
    if (!capture_once(type)) st.SkipWithError("capture failed");
  redrawhook = hook;
}
BENCHMARK_CAPTURE(BM_Capture, bmp, GRAPH_BMP_16, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Capture, eps_grey, GRAPH_PS_GRAY, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Capture, eps_colour, GRAPH_PS_COLOR, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Capture, gif, GRAPH_GIF_16, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Capture, gif_with_repaint, GRAPH_GIF_16, true)->Unit(benchmark::kMillisecond);

// giflib's encoder on the screen's pixels, read row by row as ours reads
// them, into a file of the same kind.
bool giflib_once(void) {
  int error = 0;
  GifFileType *gif = EGifOpenFileName("giflib.gif", false, &error);
  if (gif == nullptr) return false;
  GifColorType colors[16];
  for (int i = 0; i < 16; i++)
    colors[i] = {uint8_t(PaletteRGB[i][0] * 255 / 63), uint8_t(PaletteRGB[i][1] * 255 / 63),
                 uint8_t(PaletteRGB[i][2] * 255 / 63)};
  ColorMapObject *map = GifMakeMapObject(16, colors);
  bool ok = map && EGifPutScreenDesc(gif, 640, 480, 6, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr) == GIF_OK;
  uint8_t row[640];
  for (int y = 0; ok && y < 480; y++) ok = EGifPutLine(gif, CVPreadrow(y, row), 640) == GIF_OK;
  GifFreeMapObject(map);
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  std::remove("giflib.gif");
  return ok;
}

void BM_GiflibEncode(benchmark::State &st) {
  start_program();
  for (auto _ : st)
    if (!giflib_once()) st.SkipWithError("giflib failed");
}
BENCHMARK(BM_GiflibEncode)->Unit(benchmark::kMillisecond);

// Ours and giflib's in turn, so that both meet the machine in the same
// state; the ratio is ours / giflib's.
void BM_GifRatio(benchmark::State &st) {
  start_program();
  CVcommandfunc hook = redrawhook;
  redrawhook = no_repaint;
  using clock = std::chrono::steady_clock;
  clock::duration ours{}, theirs{};
  for (auto _ : st) {
    auto t0 = clock::now();
    bool a = capture_once(GRAPH_GIF_16);
    auto t1 = clock::now();
    bool b = giflib_once();
    auto t2 = clock::now();
    if (!a || !b) st.SkipWithError("an encoder failed");
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  redrawhook = hook;
  double n = double(st.iterations());
  st.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
  st.counters["giflib_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / n;
  st.counters["ratio"] = double(ours.count()) / double(theirs.count());
}
BENCHMARK(BM_GifRatio)->Unit(benchmark::kMillisecond);

}  // namespace
