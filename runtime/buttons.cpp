// buttons.cpp — drawing buttons: face, bevel, label placement, two-line
// labels, arrows, the struck-through inactive look, pressed and normal
// looks; changing a button's state by name.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "cv.h"
#include "drawing_state.h"
#include "runtime.h"

namespace {
struct Box {
  int L, T, W, H;
};

Box screenbox(int w, int b) {
  const CVwindow &win = Win[w];
  const CVbutton &btn = win.wb[b];
  return {win.x + btn.x, win.y + btn.y, btn.w, btn.h};
}

// The three-dimensional edge of a raised button. The two corner pixels are
// set by hand because lines leave out their end points.
void bevel(const Box &r, int topleft, int bottomright, int corner1, int corner2) {
  CVPsetcolor(framecolor);
  CVPframerect(r.L, r.T, r.W, r.H);
  CVPsetcolor(topleft);
  CVPline(r.L + 1, r.T + 1, r.L + r.W - 2, r.T + 1);
  CVPline(r.L + 1, r.T + 1, r.L + 1, r.T + r.H - 2);
  CVPsetcolor(bottomright);
  CVPline(r.L + 2, r.T + r.H - 2, r.L + r.W - 2, r.T + r.H - 2);
  CVPline(r.L + r.W - 2, r.T + 2, r.L + r.W - 2, r.T + r.H - 2);
  CVPsetcolor(corner1);
  CVPsetpixel(r.L + r.W - 2, r.T + 1);
  CVPsetcolor(corner2);
  CVPsetpixel(r.L + 1, r.T + r.H - 1);
}

// Left end of a text line of width t, by the button's alignment (the first
// letter of the file's word, in either case).
int placetext(const CVbutton &btn, const Box &r, int t, int boxw, int margin) {
  switch (std::toupper(static_cast<unsigned char>(btn.align))) {
    case 'R':
      return r.L + r.W - t - boxw - margin - 6;
    case 'C':
      return r.L + (r.W - t - boxw - margin) / 2;
    default:  // 'L', and any letter the file should not have used
      return r.L + 5;
  }
}

void drawlabel(int w, int b, const Box &r) {
  const CVbutton &btn = Win[w].wb[b];
  CVPsetcolor(btn.state == 1 ? btn.oncolor : btn.offcolor);
  CVPsetfont(btn.font);
  int margin = btn.arrow != 0 ? 4 : 0;
  int boxw = btn.arrow != 0 ? r.W - 8 : 0;
  int boxh = btn.arrow != 0 ? r.H - 8 : 0;
  int a = CVPfontascent();
  const char *at = std::strchr(btn.label, '@');
  if (at == nullptr) {
    int t = CVPtextwidth(btn.label);
    int x = placetext(btn, r, t, boxw, margin);
    int spare = r.H - a;
    int base = r.T + a + spare / 2 + (spare % 2 != 0 ? 1 : 0);
    CVPtext(x, base, btn.label);
    if (btn.arrow != 0) CVdrawarrow(w, b, t > 0 ? x : r.L, t, boxw, boxh);
    return;
  }
  std::string first(btn.label, std::min<size_t>(at - btn.label, 80));
  const char *second = at + 1;
  int base1 = r.T + a + (r.H - 2 * a - 2) / 2;
  CVPtext(placetext(btn, r, CVPtextwidth(first.c_str()), boxw, margin), base1, first.c_str());
  CVPtext(placetext(btn, r, CVPtextwidth(second), boxw, margin), base1 + a, second);
}

// Raised and sunken looks share everything but the colours.
void setlook(int w, int b, bool pressed) {
  DrawingGuard guard(KEEP_PEN | KEEP_WINDOW);
  CVselectwindow(w);
  CVPsetlinewidth(1);
  if (Win[w].wb[b].raised) {
    Box r = screenbox(w, b);
    if (pressed)
      bevel(r, darkcolor, lightcolor, 1, 3);
    else
      bevel(r, lightcolor, darkcolor, 3, 1);
  }
}

void setstate(const char *window, const char *button, int8_t state, int redraw) {
  int w = findwindow(window);
  int b = getname(Win[w].wb, sizeof(CVbutton), Win[w].nwb, button, "button");
  Win[w].wb[b].state = state;
  CVselectwindow(w);
  if (redraw != 1) return;
  if (state == -1)
    CVerasebutton(w, b);
  else
    CVdrawbutton(w, b, 0);
}
}  // namespace

bool inside_button(int w, int b, int x, int y) {
  Box r = screenbox(w, b);
  return x > r.L && x < r.L + r.W && y > r.T && y < r.T + r.H;
}

void CVdrawbutton(int w, int b, int labelonly) {
  const CVbutton &btn = Win[w].wb[b];
  Box r = screenbox(w, b);
  DrawingGuard guard(KEEP_PEN);
  CVPsetlinewidth(1);
  if (!labelonly) {
    CVPsetcolor(btn.face);
    CVPfillrect(r.L, r.T, r.W, r.H);
    if (btn.raised) bevel(r, lightcolor, darkcolor, 3, 1);
  }
  if (!btn.dragarea && btn.label != nullptr && std::strcmp(btn.label, "@@") != 0) {
    drawlabel(w, b, r);
    if (btn.state == 0 && strikeinactive && btn.raised) {
      CVPsetcolor(framecolor);
      CVPline(r.L, r.T + r.H - 1, r.L + r.W - 1, r.T);
    }
  }
}

void CVdrawarrow(int w, int b, int x0, int textwidth, int boxw, int boxh) {
  const CVbutton &btn = Win[w].wb[b];
  Box r = screenbox(w, b);
  int s = std::min(boxw, boxh);
  int left = x0 + textwidth + (boxw - s) / 2 + 4;
  int top = r.T + (boxh - s) / 2 + 4;
  int right = left + s;
  int bottom = top + s;
  int mx = (left + right) / 2;
  int my = (top + bottom) / 2;
  CVPpoint p[3];
  switch (btn.arrow) {
    case '^':
      p[0] = {mx, top}, p[1] = {left, bottom}, p[2] = {right, bottom};
      break;
    case 'v':
      p[0] = {mx, bottom}, p[1] = {left, top}, p[2] = {right, top};
      break;
    case '<':  // its point is on the right, as the file's authors expect
      p[0] = {left, top}, p[1] = {left, bottom}, p[2] = {right, my};
      break;
    case '>':
      p[0] = {left, my}, p[1] = {right, top}, p[2] = {right, bottom};
      break;
    default:
      return;
  }
  CVPfillpoly(3, p);
}

void CVpressbutton(int w, int b) { setlook(w, b, true); }
void CVreleasebutton(int w, int b) { setlook(w, b, false); }

void CVerasebutton(int w, int b) {
  Box r = screenbox(w, b);
  CVPsetcolor(Win[w].bg);
  CVPfillrect(r.L, r.T, r.W, r.H);
}

void CVenablebutton(const char *window, const char *button, int redraw) {
  setstate(window, button, 1, redraw);
}
void CVdisablebutton(const char *window, const char *button, int redraw) {
  setstate(window, button, 0, redraw);
}
void CVhidebutton(const char *window, const char *button, int redraw) {
  setstate(window, button, -1, redraw);
}
