// hints.cpp — the numbered groups of three hint lines in the window
// "message".
#include <cstdio>

#include "cv.h"
#include "drawing_state.h"

namespace {
struct Hints {
  int hintgroup = -1;  // shown last
  int prevhint = -1;   // shown before it
};
Hints hints;
}  // namespace

void CVshowhint(int n) {
  if (n == hints.hintgroup) return;
  if (n == -1) {
    n = hints.hintgroup;
  } else if (n == -2) {
    n = hints.prevhint;
    hints.hintgroup = n;
  } else {
    hints.prevhint = hints.hintgroup;
    hints.hintgroup = n;
  }
  DrawingGuard guard(KEEP_WINDOW | KEEP_COLOR | KEEP_FONT);
  if (n > 0) {
    CVredrawwindow("message");
    CVPsetfont(15);
    CVPsetcolor(Win[curwin].fg);
    for (int k = 0; k < 3; k++) {
      char name[32];
      std::snprintf(name, sizeof name, "hm%lld", 10LL * n + k);
      CVwwritemsg(25, 12 + 10 * k, name);
    }
  }
}

int CVcurrenthint(void) { return hints.hintgroup; }
