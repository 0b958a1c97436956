// hints.cpp — the numbered groups of three hint lines in the window
// "message".
#include <cstdio>
#include <string>

#include "cv.h"
#include "drawing_state.h"

namespace {
constexpr int NOTE = -3;  // the group number of a note's lines

struct Hints {
  int hintgroup = -1;  // shown last
  int prevhint = -1;   // shown before it
  std::string note[3]; // the lines of the last note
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
  if (n > 0 || n == NOTE) {
    CVredrawwindow("message");
    CVPsetfont(15);
    CVPsetcolor(Win[curwin].fg);
    for (int k = 0; k < 3; k++) {
      if (n == NOTE) {
        CVwwrite(25, 12 + 10 * k, hints.note[k].c_str());
        continue;
      }
      char name[32];
      std::snprintf(name, sizeof name, "hm%lld", 10LL * n + k);
      CVwwritemsg(25, 12 + 10 * k, name);
    }
  }
}

void CVshownote(const char *text) {
  std::string rest = text ? text : "";
  for (std::string &line : hints.note) {
    size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  // A note after a note replaces it in place: the group before stays the
  // one to go back to.
  CVshowhint(hints.hintgroup == NOTE ? -1 : NOTE);
}

int CVcurrenthint(void) { return hints.hintgroup; }
