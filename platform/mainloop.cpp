// mainloop.cpp — the library's main loop entry, kept apart from the loop
// itself so that programs without the dispatcher can still link the platform.
#include "cv.h"
#include "input.h"
#include "surface.h"

void CVmainloop(void) {
  CVsetmouse(SURFACE_W / 2, SURFACE_H / 2);
  main_loop(CVdispatchevent);
}
