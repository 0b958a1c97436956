// quit.cpp — the orderly end of the program.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "cv.h"

void CVquit(const char *fmt, ...) {
  if (!fmt) {
    CVPclose();
    CVcloselogs();
    // A lost log entry must not pass for a clean session.
    std::exit(CVlogfailed() ? 1 : 0);
  }
  char text[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  CVerror(-1, "%s", text);
  std::exit(-1);  // only if a fatal handler returned
}
