// popups.cpp — popup menus: opening over backing-store slot 1, drawing the
// items and their check marks, closing, rows under the pointer, the hover
// band and toggling checks.
#include "cv.h"
#include "drawing_state.h"
#include "runtime.h"

namespace {
struct PopupState {
  int savedwin = 0;  // current window when the popup opened
  // Hover record: what was highlighted last. Kept when a popup closes.
  int lastpopup = -1;
  int lastrow = -1;
  int lastitem = -1;
};
PopupState popupstate;

bool hiddenitem(const CVpopup &pop, int i) {
  return i < 0 || i >= pop.nitems || pop.item[i].state == -1;
}

// Hidden items take no row: the row of item i counts the visible items
// before it, and rowof(pop, pop.nitems) is the number of rows.
int rowof(const CVpopup &pop, int i) {
  int row = 0;
  for (int k = 0; k < i; k++)
    if (!hiddenitem(pop, k)) row++;
  return row;
}

// The band of a visible row, inside the outline.
void fillband(const CVpopup &pop, int row, int color) {
  CVPsetcolor(color);
  CVPfillrect(pop.x + 1, pop.y + POPUP_TOP + POPUP_ROW * row, pop.w - 2, POPUP_ROW);
}
}  // namespace

void draw_popup(int p) {
  const CVpopup &pop = Popups[p];
  CVPsetlinewidth(1);
  CVsetwindow("root");
  CVPsetcolor(pop.bg);
  CVPfillrect(pop.x, pop.y, pop.w, pop.h);
  CVPsetcolor(pop.border);
  CVPframerect(pop.x, pop.y, pop.w, pop.h);
  for (int i = 0; i < pop.nitems; i++)
    if (!hiddenitem(pop, i)) CVdrawmenuitem(p, i, rowof(pop, i));
}

void CVopenpopup(int p) {
  CVpopup &pop = Popups[p];
  DrawingGuard guard(KEEP_PEN);
  CVPsetlinewidth(1);
  popupstate.savedwin = curwin;
  CVsetwindow("root");
  openpopup = p;
  toplevel++;
  pop.active = 1;
  pop.h = popup_height(rowof(pop, pop.nitems));
  if (bstoreused[1]) CVerror(CV_FATAL, "Error - bstore %d is already occupied.\n", 1);
  bstoreused[1] = 1;
  if (!CVPsavestore(1, pop.x, pop.y, pop.w, pop.h))
    CVerror(CV_FATAL, "Error putting Popupwindow into backing store: %d %d %d %d\n", pop.x, pop.y,
            pop.w, pop.h);
  draw_popup(p);
}

void CVclosepopup(void) {
  if (openpopup < 0) return;
  CVpopup &pop = Popups[openpopup];
  toplevel--;
  CVselectwindow(0);
  pop.active = 0;
  CVPrestorestore(1, pop.x, pop.y);
  bstoreused[1] = 0;
  openpopup = -1;
  CVshowhint(released_hint());
  CVselectwindow(popupstate.savedwin);
}

void CVdrawmenuitem(int p, int i, int row) {
  const CVpopup &pop = Popups[p];
  const CVmenuitem &it = pop.item[i];
  DrawingGuard guard(KEEP_FONT | KEEP_COLOR);
  CVPsetcolor(it.state == 1 ? pop.oncolor : pop.offcolor);
  CVPsetfont(15);
  int base = pop.y + POPUP_TOP + POPUP_ROW * row + POPUP_BASELINE;
  CVPtext(pop.x + POPUP_INDENT + (pop.checks ? POPUP_CHECKS : 0), base, it.text);
  if (it.checked) CVPtext(pop.x + POPUP_INDENT, base, "*");
}

int CVmenurow(int y, int p) { return (y - Popups[p].y - POPUP_TOP) / POPUP_ROW; }

int CVmenuitemat(int y, int p) {
  const CVpopup &pop = Popups[p];
  int row = CVmenurow(y, p);
  for (int i = 0; i < pop.nitems; i++)
    if (!hiddenitem(pop, i) && rowof(pop, i) == row) return i;
  return -1;
}

void CVtrackpopup(int x, int y) {
  int p = openpopup;
  if (p < 0) return;
  const CVpopup &pop = Popups[p];
  int v = rowof(pop, pop.nitems);
  int row = -1;
  int item = -1;
  if (x > pop.x && x < pop.x + pop.w && y > pop.y + 1 && y < pop.y + POPUP_ROW * v + 2) {
    row = CVmenurow(y, p);
    item = CVmenuitemat(y, p);
  }
  if (popupstate.lastpopup == p && row != popupstate.lastrow && popupstate.lastrow != -1 &&
      !hiddenitem(pop, popupstate.lastitem)) {
    fillband(pop, popupstate.lastrow, pop.bg);
    CVdrawmenuitem(p, popupstate.lastitem, popupstate.lastrow);
  }
  if (row != -1 && row != popupstate.lastrow && !hiddenitem(pop, item)) {
    fillband(pop, row, highlightcolor);
    CVdrawmenuitem(p, item, row);
  }
  popupstate.lastpopup = p;
  popupstate.lastrow = row;
  popupstate.lastitem = item;
}

void CVtogglecheck(int p, int i, int color) {
  CVpopup &pop = Popups[p];
  CVmenuitem &it = pop.item[i];
  it.checked = it.checked == 0 ? 1 : 0;
  if (p != openpopup || it.state == -1) return;
  int row = rowof(pop, i);
  int mx, my;
  CVgetmouse(&mx, &my);
  fillband(pop, row, row == CVmenurow(my, p) ? highlightcolor : color);
  CVdrawmenuitem(p, i, row);
}
