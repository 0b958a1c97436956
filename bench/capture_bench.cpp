// Screen capture: each writer on the 1980 screen, a plain write of a file of
// the same size, and giflib's encoder on the same pixels, in the same run;
// after the table each capture as a multiple of its plain write, and ours
// against giflib's.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "headless_program.h"
#include "ratios.h"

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

// The size of a capture of the given type, from one made for it.
size_t capture_size(int type) {
  static std::map<int, size_t> sizes;
  auto it = sizes.find(type);
  if (it != sizes.end()) return it->second;
  CVcommandfunc hook = redrawhook;
  redrawhook = no_repaint;
  char name[CV_NAMEBUF] = "apprtn";
  size_t size = 0;
  if (CVsavescreen(name, type)) {
    size = size_t(std::filesystem::file_size(name));
    std::remove(name);
  }
  redrawhook = hook;
  return sizes[type] = size;
}

// The same number of bytes as a capture, written to a new file in one piece.
void BM_PlainWrite(benchmark::State &st, int type) {
  start_program();
  std::string bytes(capture_size(type), 'x');
  if (bytes.empty()) return st.SkipWithError("capture failed");
  st.SetLabel(std::to_string(bytes.size()) + " bytes");
  for (auto _ : st)
    if (!bench::plain_write("plain.out", bytes)) st.SkipWithError("write failed");
}
BENCHMARK_CAPTURE(BM_PlainWrite, bmp, GRAPH_BMP_16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, eps_grey, GRAPH_PS_GRAY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, eps_colour, GRAPH_PS_COLOR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, gif, GRAPH_GIF_16)->Unit(benchmark::kMillisecond);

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

int main(int argc, char **argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_Capture/bmp", "BM_PlainWrite/bmp", 1.5},
                                 {"BM_Capture/eps_grey", "BM_PlainWrite/eps_grey", 3},
                                 {"BM_Capture/eps_colour", "BM_PlainWrite/eps_colour", 3},
                                 {"BM_Capture/gif", "BM_PlainWrite/gif", 0},
                                 {"BM_Capture/gif", "BM_GiflibEncode", 0}});
}
