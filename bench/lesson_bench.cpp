// The lesson's heaviest clicks, headless on the shipped 1980 data with Nevada
// selected and the projection at sixty years: "Run model" (the command and
// every redraw it causes: the pressed button, the map, the editor's fields)
// and "Migrations" opening the migration map, each measured from the button
// going down to its release being handled, against the full repaint
// ("redrawf") of the same screen, and the journal's entry for Run model on
// its own. After the table a summary gives each as a multiple of the full
// repaint and of a copy of the whole surface, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "headless_program.h"
#include "ratios.h"
#include "runtime.h"

namespace {

struct Point {
  int x, y;
};

Point button_centre(const char *window, const char *button) {
  int w = getname(Win, sizeof(CVwindow), nWin, window, "window");
  int b = getname(Win[w].wb, sizeof(CVbutton), Win[w].nwb, button, "button");
  const CVbutton &btn = Win[w].wb[b];
  return {Win[w].x + btn.x + btn.w / 2, Win[w].y + btn.y + btn.h / 2};
}

// A click as the main loop hands it to the dispatcher: down, then up.
void click(Point p) {
  CVevent ev{};
  ev.type = CVBUTTONDOWN;
  ev.x = int16_t(p.x);
  ev.y = int16_t(p.y);
  CVdispatchevent(&ev);
  ev.type = CVBUTTONUP;
  CVdispatchevent(&ev);
}

int record_named(const char *name) {
  for (int r = 0; r < NUM_STATES; r++)
    if (std::strcmp(states[r].name, name) == 0) return r;
  return NO_STATE;
}

// Nevada picked on the map, then the year stepped six times to 2040, as a
// student would; false if the clicks did not get there.
bool lesson_ready() {
  static bool ready = false;
  if (ready) return true;
  bench::start_program();
  int nevada = record_named("Nevada");
  if (nevada == NO_STATE) return false;
  int mapx = 0, mapy = 0;
  CVsetwindow("mapwin");
  CVgetfield("mapbounds", &mapx, &mapy, nullptr, nullptr, nullptr);
  const CVwindow &map = Win[getname(Win, sizeof(CVwindow), nWin, "mapwin", "window")];
  click({map.x + mapx + states[nevada].labelx, map.y + mapy + states[nevada].labely});
  for (int i = 0; i < 6; i++) click(button_centre("year", "Inc_year"));
  ready = selected_state == nevada && projection_year == data_year + 60;
  return ready;
}

void BM_FullRepaint(benchmark::State &st) {
  if (!lesson_ready()) return st.SkipWithError("the lesson's clicks did not select Nevada at 2040");
  for (auto _ : st) cmd_redrawf(nullptr, 0, 0, 0);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_RunModelClick(benchmark::State &st) {
  if (!lesson_ready()) return st.SkipWithError("the lesson's clicks did not select Nevada at 2040");
  Point run = button_centre("edit_state", "runb");
  // The click must reach the model: it puts back the projected population.
  int32_t projected = states[selected_state].cur_pop;
  states[selected_state].cur_pop = 0;
  click(run);
  if (states[selected_state].cur_pop != projected) return st.SkipWithError("Run model did not project");
  for (auto _ : st) click(run);
}
BENCHMARK(BM_RunModelClick)->Unit(benchmark::kMicrosecond);

// What the journal adds to each click of Run model (and to each year step):
// the seats compared with the decade's own, and the line written out.
void BM_JournalRunModelEntry(benchmark::State &st) {
  if (!lesson_ready()) return st.SkipWithError("the lesson's clicks did not select Nevada at 2040");
  if (seat_changes().empty()) return st.SkipWithError("no seats moved by 2040");
  for (auto _ : st) journal_command(cmd_run_model, "", std::to_string(projection_year), seat_changes());
}
BENCHMARK(BM_JournalRunModelEntry)->Unit(benchmark::kMicrosecond);

// The map is what opens once it was the migration window used last (the
// table is the first of a run); closing it again ("Done") is left out of the
// figure.
void BM_ShowMigsOpensMap(benchmark::State &st) {
  if (!lesson_ready()) return st.SkipWithError("the lesson's clicks did not select Nevada at 2040");
  Point show = button_centre("edit_state", "Show_migs");
  Point done = button_centre("mig_map", "donemapb");
  if (mig_window_kind() != 1) {
    click(show);
    click(button_centre("mig_table", "tomapb"));
    click(done);
  }
  if (mig_window_open() || mig_window_kind() != 1) return st.SkipWithError("the map was not used last");
  for (auto _ : st) {
    click(show);
    st.PauseTiming();
    bool opened = mig_window_open() && mig_window_kind() == 1;
    click(done);
    st.ResumeTiming();
    if (!opened) {
      st.SkipWithError("Migrations did not open the map");
      break;
    }
  }
}
BENCHMARK(BM_ShowMigsOpensMap)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::BM_SurfaceCopy)->Name("BM_SurfaceCopy")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_RunModelClick", "BM_SurfaceCopy", 20},
                                 {"BM_ShowMigsOpensMap", "BM_SurfaceCopy", 20},
                                 {"BM_FullRepaint", "BM_SurfaceCopy", 0},
                                 {"BM_RunModelClick", "BM_FullRepaint", 0},
                                 {"BM_JournalRunModelEntry", "BM_FullRepaint", 0},
                                 {"BM_ShowMigsOpensMap", "BM_FullRepaint", 0}});
}
