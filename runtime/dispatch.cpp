// dispatch.cpp — one event at a time: repaint, presses and releases of
// buttons, auto-repeat, drag areas, choosing from popups, keys, and the
// interface file's functions after every event.
#include "cv.h"
#include "drawing_state.h"
#include "runtime.h"

namespace {
struct Press {
  bool down = false;
  int win = -1;           // window and button pressed, -1 when forgotten
  int btn = -1;
  int prevwin = 0;        // current window before the press
  bool highlighted = false;
  int pressx = 0, pressy = 0;  // drag areas: where the press was
  bool moved = false;     // drag areas: the pointer moved since the press
  bool firsttick = false; // auto-repeat: the next tick starts the clock
  int count = 0;          // auto-repeat: calls so far
  long delay = 0;         // auto-repeat: milliseconds until the next call
};

struct DragEntry {
  int win = -1;  // -1: empty
  int btn = -1;
};

struct Dispatch {
  int mousex = CV_POINTERSTART.x, mousey = CV_POINTERSTART.y;
  int prevx = CV_POINTERSTART.x, prevy = CV_POINTERSTART.y;
  Press press;
  DragEntry dragtable[MAXDRAG];
  int hint = -1;  // hint group when a button was last released
};
Dispatch dispatch;

CVbutton &button(int w, int b) { return Win[w].wb[b]; }

// Visits, in table order, every button of a window on the top level whose
// inside holds (x, y); stops when visit returns false. Levels are read as
// the visit goes, since a callback may open or close windows.
template <typename Visit>
void buttons_at(int x, int y, Visit visit) {
  for (int w = 0; w < nWin; w++) {
    if (Win[w].level != toplevel) continue;
    for (int b = 0; b < Win[w].nwb; b++)
      if (inside_button(w, b, x, y) && !visit(w, b)) return;
  }
}

void call(CVcommandfunc f, const char *name, int x, int y, int code) {
  if (f != nullptr) f(name, x, y, code);
}

// A drag area's callback gets the pointer relative to the area's corner.
void dragcall(int w, int b, int code, bool withname) {
  const CVbutton &btn = button(w, b);
  int x = dispatch.mousex - (Win[w].x + btn.x);
  int y = dispatch.mousey - (Win[w].y + btn.y);
  call(btn.func, withname ? btn.name : nullptr, x, y, code);
}

void redraw() {
  DrawingGuard guard(KEEP_COLOR | KEEP_WIDTH | KEEP_WINDOW);
  repaint_screen();
  if (openpopup >= 0) {
    DrawingGuard font(KEEP_FONT);
    draw_popup(openpopup);
  }
}

void press() {
  Press &p = dispatch.press;
  if (p.down) return;
  if (openpopup >= 0) {
    p.down = true;  // the menu is handled at the release
    return;
  }
  // The last active button under the pointer takes the press.
  int fw = -1, fb = -1;
  buttons_at(dispatch.mousex, dispatch.mousey, [&](int w, int b) {
    if (button(w, b).state == 1) fw = w, fb = b;
    return true;
  });
  if (fw < 0) {
    CVPbeep();
    return;
  }
  p.down = true;
  p.prevwin = curwin;
  CVselectwindow(fw);
  p.win = fw;
  p.btn = fb;
  const CVbutton &btn = button(fw, fb);
  if (btn.dragarea) {
    p.pressx = dispatch.mousex;
    p.pressy = dispatch.mousey;
    p.moved = false;  // a release after a disabled drag must not leak into this one
  } else {
    p.highlighted = true;
    CVpressbutton(fw, fb);
    if (btn.repeat) p.firsttick = true;
  }
}

// Release while a popup is open: a choice, a refused item or the cancel path.
void choose(int p) {
  CVpopup &pop = Popups[p];
  int item = -1;
  if (pop.x <= dispatch.mousex && dispatch.mousex <= pop.x + pop.w && pop.y <= dispatch.mousey &&
      dispatch.mousey <= pop.y + pop.h)
    item = CVmenuitemat(dispatch.mousey, p);
  if (dispatch.mousey <= pop.y + 1 || item < 0 || item >= pop.nitems) {
    CVclosepopup();
    call(pop.func, nullptr, 0, 0, 0);
    return;
  }
  CVmenuitem &it = pop.item[item];
  if (it.state == 0) {
    CVPbeep();
    return;
  }
  if (it.func == nullptr) return;
  if (pop.checks)
    CVtogglecheck(p, item, highlightcolor);
  else
    CVclosepopup();
  it.func(it.name, 0, 0, 0);
}

void release() {
  Press &p = dispatch.press;
  if (!p.down) return;
  p.down = false;
  int w = p.win, b = p.btn;
  p.win = p.btn = -1;
  if (openpopup >= 0) {
    choose(openpopup);
    return;
  }
  if (w < 0 || button(w, b).state != 1) return;
  const CVbutton &btn = button(w, b);
  bool inside = inside_button(w, b, dispatch.mousex, dispatch.mousey);
  if (btn.dragarea) {
    if (p.moved) {
      p.moved = false;
      dragcall(w, b, 3, true);
    } else if (inside) {
      dragcall(w, b, 5, true);
    }
    return;
  }
  if (p.highlighted) {
    CVreleasebutton(w, b);
    p.highlighted = false;
  }
  if (!inside) return;
  CVselectwindow(p.prevwin);
  dispatch.hint = CVcurrenthint();
  call(btn.func, btn.name, 0, 0, 0);
  if (btn.popup != -1) CVopenpopup(btn.popup);
}

void autorepeat(Press &p, const CVbutton &btn) {
  if (p.firsttick) {
    p.count = 0;
    p.delay = 1000;
    CVPmarktime();
    p.firsttick = false;
    return;
  }
  if (CVPelapsed() * speedup <= p.delay) return;
  call(btn.func, btn.name, 0, 0, 0);
  p.delay = p.count < 4 ? 500 : p.count < 8 ? 200 : 0;
  CVPmarktime();
  p.count++;
}

void tick() {
  Press &p = dispatch.press;
  if (!p.down || openpopup >= 0 || p.win < 0) return;
  int w = p.win, b = p.btn;
  const CVbutton &btn = button(w, b);
  if (inside_button(w, b, dispatch.mousex, dispatch.mousey) && btn.state == 1) {
    CVselectwindow(w);
    if (!btn.dragarea && !p.highlighted) {
      p.highlighted = true;
      CVpressbutton(w, b);
    }
    if (btn.repeat) {
      autorepeat(p, btn);
    } else if (btn.dragarea) {
      bool movedsince = dispatch.mousex != dispatch.prevx || dispatch.mousey != dispatch.prevy;
      if (p.moved && movedsince) {
        dragcall(w, b, 2, false);
      } else if (!p.moved && (dispatch.mousex != p.pressx || dispatch.mousey != p.pressy)) {
        p.moved = true;
        dragcall(w, b, 1, false);
      }
    }
  } else if (!btn.dragarea && p.highlighted) {
    CVreleasebutton(w, b);
    p.highlighted = false;
  }
}

void key(int k) {
  if (k == 20) return;  // Control-T
  if (k == 17) {
    CVerror(-1, "Program terminated by the user pressing 'Control-Q'.\n");
    return;
  }
  if (keyhook == nullptr) return;
  int wx = nWin > 0 ? Win[curwin].x : 0;
  int wy = nWin > 0 ? Win[curwin].y : 0;
  keyhook(dispatch.mousex - wx, dispatch.mousey - wy, k);
}
}  // namespace

int released_hint(void) { return dispatch.hint; }

void CVgetmouse(int *x, int *y) {
  if (x) *x = dispatch.mousex;
  if (y) *y = dispatch.mousey;
}

void CVsetmouse(int x, int y) {
  dispatch.mousex = dispatch.prevx = x;
  dispatch.mousey = dispatch.prevy = y;
}

void CVresetdispatch(void) {
  dispatch.press = Press{};
  for (DragEntry &e : dispatch.dragtable) e = DragEntry{};
}

int CVticksneeded(int x, int y) {
  if (dispatch.press.down || openpopup >= 0) return 1;
  if (x != dispatch.mousex || y != dispatch.mousey) return 1;
  for (int i = 0; i < nFunctions; i++)
    if (Functions[i].enabled) return 1;
  return 0;
}

void processmouseinside(int x, int y) {
  DrawingGuard guard(KEEP_WINDOW);
  for (DragEntry &e : dispatch.dragtable) {
    if (e.win < 0) continue;
    if (Win[e.win].level != toplevel) {
      e = DragEntry{};
    } else if (!inside_button(e.win, e.btn, x, y)) {
      const CVbutton &btn = button(e.win, e.btn);
      CVselectwindow(e.win);
      call(btn.func, nullptr, x - (Win[e.win].x + btn.x), y - (Win[e.win].y + btn.y), 6);
      e = DragEntry{};
    }
  }
  buttons_at(x, y, [&](int w, int b) {
    const CVbutton &btn = button(w, b);
    if (!btn.dragarea) return true;
    DragEntry *slot = nullptr;
    for (DragEntry &e : dispatch.dragtable)
      if (e.win == w && e.btn == b) slot = &e;
    for (DragEntry &e : dispatch.dragtable)
      if (slot == nullptr && e.win < 0) slot = &e;
    if (slot == nullptr) {
      CVerror(0, "processmouseinside: Too many overlapping drag areas.");
      CVerror(-1, "Max = |%d|\n", MAXDRAG);
      return false;
    }
    *slot = {w, b};
    CVselectwindow(w);
    call(btn.func, nullptr, x - (Win[w].x + btn.x), y - (Win[w].y + btn.y), 4);
    return true;
  });
}

void CVdispatchevent(CVevent *ev) {
  dispatch.prevx = dispatch.mousex;
  dispatch.prevy = dispatch.mousey;
  if (ev->type != CVREDRAW) {
    dispatch.mousex = ev->x;
    dispatch.mousey = ev->y;
  }
  switch (ev->type) {
    case CVREDRAW: redraw(); break;
    case CVBUTTONDOWN: press(); break;
    case CVBUTTONUP: release(); break;
    case CVKEY: key(ev->key); break;
    case CVTICK: tick(); break;
    default: break;
  }
  if (openpopup >= 0) CVtrackpopup(dispatch.mousex, dispatch.mousey);
  if (dispatch.mousex != dispatch.prevx || dispatch.mousey != dispatch.prevy)
    processmouseinside(dispatch.mousex, dispatch.mousey);
  for (int i = 0; i < nFunctions; i++)
    if (Functions[i].enabled) call(Functions[i].func, nullptr, dispatch.mousex, dispatch.mousey, 0);
}
