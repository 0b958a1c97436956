// mainloop.cpp — the library's main loop entry, kept apart from the loop
// itself so that programs without the dispatcher can still link the platform.
#include "cv.h"
#include "input.h"

void CVmainloop(void) {
  CVsetmouse(CV_POINTERSTART.x, CV_POINTERSTART.y);
  main_loop(CVdispatchevent);
}
