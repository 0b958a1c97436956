// init.cpp — CVinterfaceinit: error log, window, the two passes over the
// interface file, palette and backing store.
#include "cv.h"
#include "runtime.h"

#include "load.h"
#include "input.h"

// The default redraw hook in the form of a command.
static int redrawall(const char *, int, int, int) {
  CVredrawall();
  return 0;
}

void CVinterfaceinit(const char *appname, const char *interfacefile, int bstore,
                     const char *errlogmode, int colors, int windowscale) {
  speedup = 1;
  highlightcolor = 0;
  openpopup = -1;
  curwin = 0;
  toplevel = 1;
  CVresetdispatch();
  CVopenerrorlog(errlogmode);
  palettesize = (colors & 0xFFFF) == 256 ? 256 : 16;
  // Before the passes: the filling pass measures text in the bold font.
  CVPcreatewindow(appname, windowscale);
  countinterface(interfacefile);
  allocatetables();
  keyhook = nullptr;
  redrawhook = redrawall;
  fillinterface(interfacefile);
  loadpalette();
  setupbackingstore(bstore);
}
