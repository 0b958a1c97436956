// draw_calls.cpp — what application code draws and looks up: drawing
// relative to the current window, fields, messages, colour names, sunken
// frames, and switching interface functions off.
#include <cstring>

#include "cv.h"
#include "drawing_state.h"
#include "runtime.h"

namespace {
struct Origin {
  int x, y;
};

// The current window's outer corner; coordinates are moved by it.
Origin origin() {
  if (nWin == 0) return {0, 0};
  return {Win[curwin].x, Win[curwin].y};
}
}  // namespace

void CVwline(int x1, int y1, int x2, int y2) {
  Origin o = origin();
  CVPline(x1 + o.x, y1 + o.y, x2 + o.x, y2 + o.y);
}

void CVwpoint(int x, int y) {
  Origin o = origin();
  CVPsetpixel(x + o.x, y + o.y);
}

void CVwrect(int x, int y, int w, int h) {
  if (w == 0 && h == 0) return;
  Origin o = origin();
  CVPframerect(x + o.x, y + o.y, w, h);
}

void CVwfillrect(int x, int y, int w, int h) {
  if (w == 0 || h == 0) return;
  Origin o = origin();
  CVPfillrect(x + o.x, y + o.y, w, h);
}

void CVwclearrect(int x, int y, int w, int h) {
  if (nWin == 0) return;
  Origin o = origin();
  DrawingGuard guard(KEEP_COLOR);
  CVPsetcolor(Win[curwin].bg);
  CVPfillrect(x + o.x + 1, y + o.y + 1, w - 2, h - 2);
}

void CVwwrite(int x, int y, const char *text) {
  Origin o = origin();
  CVPtext(x + 1 + o.x, y + o.y, text);
}

void CVwwritemsg(int x, int y, const char *message) {
  int m = getname(Messages, sizeof(CVmessage), nMessages, message, "message");
  CVwwrite(x, y, Messages[m].text);
}

void CVwputrow(int x, int y, const uint8_t *pixels, int n) {
  Origin o = origin();
  CVPwriterow(x + o.x, y + o.y, pixels, n);
}

void CVgetfield(const char *field, int *x, int *y, int *w, int *h, uint8_t *color) {
  const CVfield &f = Fields[getname(Fields, sizeof(CVfield), nFields, field, "field")];
  if (x) *x = f.x;
  if (y) *y = f.y;
  if (w) *w = f.w;
  if (h) *h = f.h;
  if (color) *color = f.color;
}

const char *CVgetmessage(const char *message) {
  int m = getname(Messages, sizeof(CVmessage), nMessages, message, nullptr);
  return m < 0 ? "" : Messages[m].text;
}

uint8_t CVcolorbyname(const char *name) { return static_cast<uint8_t>(findcolor(name, 255, 15)); }

char *CVgetwindowname(char *buffer, size_t size) {
  if (size == 0) return buffer;
  const char *name = nWin > 0 ? Win[curwin].name : "";
  std::strncpy(buffer, name, size - 1);
  buffer[size - 1] = '\0';
  return buffer;
}

void CVdisablefunction(const char *function) {
  Functions[getname(Functions, sizeof(CVfunction), nFunctions, function, "function")].enabled = 0;
}

void CVdrawframe(int x, int y, int w, int h, int c1, int c2) {
  DrawingGuard guard(KEEP_COLOR | KEEP_WIDTH);
  CVPsetlinewidth(1);
  CVPsetcolor(c1);
  CVwline(x - 1, y - 1, x + w, y - 1);
  CVwline(x - 2, y - 2, x + w + 1, y - 2);
  CVwline(x - 1, y - 1, x - 1, y + h);
  CVwline(x - 2, y - 2, x - 2, y + h + 1);
  CVPsetcolor(c2);
  CVwline(x, y + h, x + w, y + h);
  CVwline(x - 1, y + h + 1, x + w + 1, y + h + 1);
  CVwline(x + w, y, x + w, y + h);
  CVwline(x + w + 1, y - 1, x + w + 1, y + h + 1);
}

void CVframefield(const char *window, const char *field, int c1, int c2) {
  if (field == nullptr) {
    // Nothing is drawn, but the window named is still made current and stays so.
    if (window != nullptr) CVsetwindow(window);
    CVerror(CV_WARNING, "NULL passed to parameter field in CVframefield; \n");
    CVerror(CV_WARNING, "frame not drawn.\n");
    return;
  }
  DrawingGuard guard(KEEP_WINDOW);
  if (window != nullptr) CVsetwindow(window);
  int x, y, w, h;
  CVgetfield(field, &x, &y, &w, &h, nullptr);
  CVdrawframe(x, y, w, h, c1, c2);
}
