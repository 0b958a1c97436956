// windows.cpp — windows on the screen: the current window and its clip,
// drawing a window with its border and graphics, opening and closing with
// display levels, modal locking and the backing-store slots.
#include "cv.h"
#include "drawing_state.h"
#include "runtime.h"

int findwindow(const char *name) { return getname(Win, sizeof(CVwindow), nWin, name, "window"); }

namespace {
// A slot number a window may actually use; anything else means none.
bool usable_slot(int s) { return s >= 1 && s <= NBSTORESLOTS; }
}  // namespace

void CVselectwindow(int w) {
  if (w < 0 || w >= nWin) return;
  const CVwindow &win = Win[w];
  int b = win.borderwidth;
  curwin = w;
  CVPsetclip(win.x + b, win.y + b, win.w - 2 * b, win.h - 2 * b);
}

void CVsetwindow(const char *name) { CVselectwindow(findwindow(name)); }

void CVdrawborder(int w, int color) {
  CVselectwindow(w);
  const CVwindow &win = Win[w];
  DrawingGuard guard(KEEP_COLOR | KEEP_WIDTH);
  CVPsetlinewidth(1);
  CVPsetcolor(color);
  // The ring lies outside the inside clip, so open the clip to the window.
  CVPsetclip(win.x, win.y, win.w, win.h);
  for (int k = 0; k < win.borderwidth; k++)
    CVPframerect(win.x + k, win.y + k, win.w - 2 * k, win.h - 2 * k);
  CVselectwindow(w);
}

void CVdrawgraphic(const CVgraphic *g) {
  if (nWin == 0) return;
  const CVwindow &win = Win[curwin];
  DrawingGuard guard(KEEP_PEN);
  int X = win.x + g->x;
  int Y = win.y + g->y;
  CVPsetlinewidth(1);
  CVPsetcolor(g->color);
  switch (g->kind) {
    case CVG_LINE:
      CVPline(X, Y, win.x + g->x2, win.y + g->y2);
      break;
    case CVG_THICKLINE:
      CVPline(X, Y, win.x + g->x2, win.y + g->y2);
      if (g->x == g->x2)
        CVPline(X + 1, Y, X + 1, win.y + g->y2);
      else
        CVPline(X, Y + 1, win.x + g->x2, Y + 1);
      break;
    case CVG_RECT:
      if (g->fill == 1)
        CVPfillrect(X, Y, g->x2, g->y2);
      else
        CVPframerect(X, Y, g->x2, g->y2);
      break;
    case CVG_DOUBLERECT:
      if (g->fill == 1) {
        CVPfillrect(X, Y, g->x2, g->y2);
      } else {
        CVPframerect(X, Y, g->x2, g->y2);
        CVPframerect(X + 1, Y + 1, g->x2 - 2, g->y2 - 2);
      }
      break;
    case CVG_LABEL:
    case CVG_LABELS:
      if (g->text == nullptr) break;
      CVPsetfont(g->kind == CVG_LABEL ? 15 : 10);
      if (g->bgcolor != 255) {
        CVPsetcolor(g->bgcolor);
        CVPtext(X + 1, Y + 1, g->text);
        CVPsetcolor(g->color);
      }
      CVPtext(X, Y, g->text);
      break;
    default:
      break;
  }
}

void CVdrawwindow(int w) {
  if (w < 0 || w >= nWin) return;
  CVwindow &win = Win[w];
  win.drawn = 1;
  DrawingGuard guard(KEEP_COLOR);
  CVselectwindow(w);
  CVPsetcolor(win.bg);
  CVPfillrect(win.x, win.y, win.w, win.h);
  CVdrawborder(w, win.border);
  for (int b = 0; b < win.nwb; b++)
    if (win.wb[b].state != -1) CVdrawbutton(w, b, 0);
  for (int g = 0; g < win.ngraphics; g++) CVdrawgraphic(&win.graphics[g]);
}

void CVredrawwindow(const char *name) {
  int w = findwindow(name);
  if (Win[w].level > 0) CVdrawwindow(w);
}

void CVredrawall(void) {
  for (int level = 1; level <= toplevel; level++)
    for (int w = 0; w < nWin; w++)
      if (Win[w].level == level) CVdrawwindow(w);
}

void repaint_screen(void) {
  if (redrawhook != nullptr)
    redrawhook(nullptr, 0, 0, 0);
  else
    CVredrawall();
}

// Flips buttons between active and modal-deactivated, relabelling each one
// changed; drag areas are left as they are. A window that is open but not
// drawn yet (the application holds its first repaint back) has no labels
// on the screen to rewrite.
static void swapbuttons(int w, int from, int to) {
  DrawingGuard guard(KEEP_WINDOW);
  CVselectwindow(w);
  CVwindow &win = Win[w];
  for (int b = 0; b < win.nwb; b++) {
    CVbutton &btn = win.wb[b];
    if (btn.dragarea || btn.state != from) continue;
    btn.state = static_cast<int8_t>(to);
    if (win.drawn) CVdrawbutton(w, b, 1);
  }
}

void CVdeactivatebuttons(int w) { swapbuttons(w, 1, -2); }
void CVreactivatebuttons(int w) { swapbuttons(w, -2, 1); }

void CVopenwindow(const char *name, int usebstore, int modal) {
  int w = findwindow(name);
  CVwindow &win = Win[w];
  if (win.bstore != 0) {
    win.usebstore = usebstore;
    if (usebstore == 1) {
      if (bstorearg != BSTORE)
        CVerror(CV_FATAL,
                "Error - interface was not initialized withbacking store.\n"
                "In CVinterfaceinit, pass BSTORE as the bstore argument.\n");
      int s = win.bstore;
      if (!usable_slot(s)) {
        // Not a slot at all: open the window without saving what it covers.
        win.usebstore = 0;
      } else {
        if (bstoreused[s]) CVerror(CV_FATAL, "Error - backing store %d is already occupied.\n", s);
        bstoreused[s] = 1;
        if (!CVPsavestore(s, win.x, win.y, win.w, win.h))
          CVerror(CV_FATAL, "Error backing Window |%s| to b-store (%ld): %d %d %d %d\n", win.name, 0L,
                  win.x, win.y, win.w, win.h);
      }
    }
  }
  win.modal = modal;
  if (modal != 0) {
    for (int o = 0; o < nWin; o++)
      if (o != w && Win[o].level == toplevel) CVdeactivatebuttons(o);
    toplevel++;
  }
  win.level = toplevel;
  CVdrawwindow(w);
}

void CVclosewindow(const char *name) {
  int w = findwindow(name);
  CVwindow &win = Win[w];
  CVselectwindow(0);
  if (win.level == 0) return;
  if (win.usebstore == 1 && usable_slot(win.bstore)) {
    bstoreused[win.bstore] = 0;
    CVPrestorestore(win.bstore, win.x, win.y);
  }
  if (win.modal != 0) {
    toplevel--;
    for (int o = 0; o < nWin; o++)
      if (Win[o].level == toplevel) CVreactivatebuttons(o);
  }
  win.level = 0;
  win.drawn = 0;
}

void CVactivatewindow(const char *name) {
  int w = findwindow(name);
  Win[w].level = toplevel;
  CVreactivatebuttons(w);
}
