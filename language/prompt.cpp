// prompt.cpp — typing one line of text into the field "login" of the window
// "login"; Enter closes the prompt and calls the caller's done routine.
#include <cstring>
#include <string>

#include "cv.h"
#include "runtime.h"
#include "drawing_state.h"

namespace {

constexpr int PROMPTMAX = 80;  // characters the buffer holds, NUL apart

struct TextEntry {
  char own[PROMPTMAX + 1];  // used when the caller gives no buffer
  char *buf = own;
  CVpromptdone done = nullptr;
  int color = 0;
  int open = 0;
};
TextEntry entry;

struct FieldBox {
  int x, y, w, h;
  uint8_t color;
};

FieldBox loginfield(void) {
  FieldBox f{};
  CVgetfield("login", &f.x, &f.y, &f.w, &f.h, &f.color);
  return f;
}

void clearfield(const FieldBox &f) {
  CVPsetcolor(f.color);
  CVwfillrect(f.x, f.y, f.w, f.h);
}

// The typed text in the prompt colour; the bold font is set.
void writetext(const FieldBox &f, const char *text) {
  CVPsetcolor(entry.color);
  CVwwrite(f.x + 3, f.y + 14, text);
}

// One key into the buffer, the text shown again; true for Enter, which
// closes the prompt. The bold font and the window "login" are set.
bool takekey(int key) {
  FieldBox f = loginfield();
  size_t len = strnlen(entry.buf, PROMPTMAX);
  entry.buf[len] = 0;
  if (key == CVK_ENTER) {
    keyhook = nullptr;
    CVclosewindow("login");
    entry.open = 0;
    return true;
  }
  if (key >= 32 && key <= 126) {
    if (len < size_t(PROMPTMAX)) {
      std::string longer = std::string(entry.buf, len) + char(key);
      if (CVPtextwidth(longer.c_str()) <= f.w - 6) {
        entry.buf[len++] = char(key);
        entry.buf[len] = 0;
      }
    }
  } else if (key == CVK_BACKSPACE) {
    if (len > 0) entry.buf[--len] = 0;
  }
  std::string shown(entry.buf, len);
  if (len < size_t(PROMPTMAX)) {
    shown += '_';
    if (CVPtextwidth(shown.c_str()) > f.w - 6) shown.pop_back();
  }
  clearfield(f);
  writetext(f, shown.c_str());
  return false;
}

}  // namespace

void CVprompttext(const char *prompt, int usebstore, CVpromptdone done, int color,
                  char *buffer) {
  entry.buf = buffer ? buffer : entry.own;
  DrawingGuard guard(KEEP_COLOR | KEEP_FONT);
  entry.done = done;
  entry.color = color;
  keyhook = CVpromptkey;
  if (entry.open) {
    CVredrawwindow("login");
    CVsetwindow("login");
  } else {
    CVopenwindow("login", usebstore, 1);
    entry.open = 1;
  }
  CVPsetfont(15);
  FieldBox f = loginfield();
  clearfield(f);
  const char *text = prompt ? prompt : "";
  CVPsetcolor(Win[curwin].fg);
  CVwwrite(f.x + f.w / 2 - CVPtextwidth(text) / 2, f.y - 10, text);
  CVframefield("login", "login", darkcolor, lightcolor);
  // The buffer is the caller's: never read past its 81 bytes.
  std::string shown(entry.buf, strnlen(entry.buf, PROMPTMAX));
  if (shown.size() < PROMPTMAX) shown += '_';
  writetext(f, shown.c_str());
}

int CVpromptkey(int x, int y, int key) {
  (void)x, (void)y;
  char current[CV_NAMEBUF];
  if (CVstrcmpi(CVgetwindowname(current), "login") != 0) return 0;
  bool entered;
  {
    DrawingGuard guard(KEEP_COLOR | KEEP_FONT);
    CVPsetfont(15);
    CVsetwindow("login");
    entered = takekey(key);
    CVsetwindow(current);  // back by name: the first window of that name
  }
  // The done routine runs with the caller's drawing state back.
  if (!entered) return 1;
  return entry.done ? entry.done() : 1;
}
