// The screen: the full repaint of the 1980 screen in both views, the states
// map alone, and start-up to the first complete frame (headless); the
// repaints also as copies of the whole surface measured in the same run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "headless_program.h"
#include "ratios.h"

namespace {

using bench::BM_SurfaceCopy;
using bench::enter_shipped_data;
using bench::program_started;
using bench::start_program;

// Each iteration starts the program in a child process, which ends after its
// first complete frame; the figure includes the fork and the exit.
void BM_StartupToFirstFrame(benchmark::State &st) {
  if (program_started()) {
    st.SkipWithError("the program already runs in this process");
    return;
  }
  enter_shipped_data();
  for (auto _ : st) {
    pid_t pid = fork();
    if (pid == 0) {
      headless_on_end([] { _exit(first_draw_pending() ? 1 : 0); });
      relocan_main(nullptr, nullptr, "", 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) st.SkipWithError("no first frame");
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State &st, const char *view) {
  start_program();
  cmd_selview(view, 0, 0, 0);
  for (auto _ : st) cmd_redrawf(nullptr, 0, 0, 0);
}
BENCHMARK_CAPTURE(BM_FullRepaint, map, "map")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullRepaint, grid, "table")->Unit(benchmark::kMicrosecond);

uint8_t grey(int) { return 8; }

void BM_DrawStatesMap(benchmark::State &st) {
  start_program();
  CVsetwindow("mapwin");
  uint8_t table[COLOUR_TABLE];
  build_colour_table(table, grey);
  for (auto _ : st) draw_states_map(&states_map, 8, 5, MAP_COLS, MAP_ROWS, 6, table);
}
BENCHMARK(BM_DrawStatesMap)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SurfaceCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_FullRepaint/map", "BM_SurfaceCopy", 25},
                                 {"BM_FullRepaint/grid", "BM_SurfaceCopy", 0},
                                 {"BM_DrawStatesMap", "BM_SurfaceCopy", 0}});
}
