// hints.cpp — the numbered groups of three hint lines in the window
// "message".
#include <cstdio>

#include "cv.h"

namespace {
struct Hints {
  int hintgroup = -1;  // shown last
  int prevhint = -1;   // shown before it
};
Hints H;
}  // namespace

void CVshowhint(int n) {
  if (n == H.hintgroup) return;
  if (n == -1) {
    n = H.hintgroup;
  } else if (n == -2) {
    n = H.prevhint;
    H.hintgroup = n;
  } else {
    H.prevhint = H.hintgroup;
    H.hintgroup = n;
  }
  int win = curwin;
  int color = CVPgetcolor();
  int font = CVPgetfont();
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
  CVselectwindow(win);
  CVPsetcolor(color);
  CVPsetfont(font);
}

int CVcurrenthint(void) { return H.hintgroup; }
