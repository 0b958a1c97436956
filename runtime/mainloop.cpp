// mainloop.cpp — the library's main loop: the platform's loop, handed the
// dispatcher and the tick test from here, since it knows nothing above it.
#include "cv.h"
#include "input.h"
#include "runtime.h"

void CVmainloop(void) {
  CVsetmouse(CV_POINTERSTART.x, CV_POINTERSTART.y);
  main_loop(CVdispatchevent, CVticksneeded);
}
