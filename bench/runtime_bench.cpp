// The interface runtime: repainting a full screen of windows and buttons,
// and the cost of one timer tick with functions and drag areas to serve.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../tests/test_files.h"
#include "cv.h"
#include "runtime.h"

namespace {

int noop(const char *, int, int, int) { return 0; }

const CVcommand commands[] = {{"push", noop}, {"drag", noop}, {"f0", noop}, {"f1", noop},
                              {"f2", noop},   {"f3", noop},   {"f4", noop}, {"f5", noop},
                              {"f6", noop},   {"f7", noop},   {"f8", noop}, {"f9", noop}};

// 12 windows of 5 buttons each (raised and flat, one and two lines), and a
// closed 13th window holding 10 overlapping drag areas; 10 functions.
std::string interface() {
  std::string s = "BUTTONSTUFF (black 1 white dgray)\n";
  for (int f = 0; f < 10; f++) s += "FUNCTION (f" + std::to_string(f) + " 0 1)\n";
  for (int w = 0; w < 12; w++) {
    int x = (w % 4) * 160, y = (w / 4) * 160;
    s += "WINDOW (w" + std::to_string(w) + " " + std::to_string(x) + " " + std::to_string(y) +
         " 160 160 black lgray dgray 2 1 0)\n";
    for (int b = 0; b < 5; b++) {
      const char *label = b % 2 ? "|Two@lines|" : "|Button|";
      s += "BUTTON (b" + std::to_string(b) + " " + label + " 10 " + std::to_string(10 + b * 28) +
           " 140 24 black dgray lgray push " + std::to_string(b < 3) + " " +
           std::to_string(b != 4) + " 0 center)\n";
    }
  }
  s += "WINDOW (drags 0 0 640 480 black lgray black 0 0 0)\n";
  for (int d = 0; d < 10; d++)
    s += "DRAGAREA (d" + std::to_string(d) + " " + std::to_string(10 + d) +
         " 10 300 300 white drag 1)\n";
  return s;
}

int dragwindow = -1;
void setup() {
  if (dragwindow >= 0) return;
  enter_new_temp_dir("relocan-runtime-bench-");  // the interface file and error.log
  write_text("bench.cvi", interface());
  CVsetcommands(commands, int(sizeof commands / sizeof commands[0]));
  CVinterfaceinit("bench", "bench.cvi", BSTORE, "w", 16, 0);
  dragwindow = getname(Win, sizeof(CVwindow), nWin, "drags", "window");
}

void BM_RedrawAll12Windows60Buttons(benchmark::State &state) {
  setup();
  Win[dragwindow].level = 0;
  for (auto _ : state) CVredrawall();
}
BENCHMARK(BM_RedrawAll12Windows60Buttons);

// The pointer moves between two points inside all ten drag areas, so every
// tick tells each of them code 4 and then runs the ten functions.
void BM_TickWith10Functions10DragAreas(benchmark::State &state) {
  setup();
  Win[dragwindow].level = toplevel;
  CVevent ev{CVTICK, 0, 100, 100};
  for (auto _ : state) {
    ev.x = ev.x == 100 ? 101 : 100;
    CVdispatchevent(&ev);
  }
}
BENCHMARK(BM_TickWith10Functions10DragAreas);

// The idle case: a tick without movement only runs the functions.
void BM_IdleTickWith10Functions(benchmark::State &state) {
  setup();
  Win[dragwindow].level = toplevel;
  CVevent ev{CVTICK, 0, 100, 100};
  for (auto _ : state) CVdispatchevent(&ev);
}
BENCHMARK(BM_IdleTickWith10Functions);

}  // namespace
