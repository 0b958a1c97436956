// input.cpp — notifications into events, window placement, the main loop.
#include "input.h"

#include <cstdio>
#include <cstdlib>

#include "surface.h"

namespace {

struct Input {
  CVevent current;
  CVcommandfunc closebox;   // the close box, or null
  CVcommandfunc terminate;  // a termination request, or null
  bool running;             // the main loop has begun
};

Input input = {{CVTICK, 0, 0, 0}, nullptr, nullptr, false};

void set_key(CVevent *ev, unsigned code) {
  ev->type = CVKEY;
  ev->key = uint8_t(code);
}

// Key presses that become events by themselves; -1 for the others.
int key_code(const InputRecord &in) {
  switch (in.key) {
    case KEY_LEFT: return 28;
    case KEY_RIGHT: return 29;
    case KEY_UP: return 30;
    case KEY_DOWN: return 31;
    case KEY_DELETE: return 8;
  }
  return -1;
}

}  // namespace

int key_character(const InputRecord &in) {
  if (in.kind != INPUT_KEYDOWN) return -1;
  switch (in.key) {
    case KEY_ENTER: return 13;
    case KEY_BACKSPACE: return 8;
    case KEY_ESCAPE: return 27;
    case KEY_TAB: return 9;
  }
  bool letter = (in.key >= 'a' && in.key <= 'z') || (in.key >= 'A' && in.key <= 'Z');
  if (in.ctrl && letter) return in.key & 0x1F;
  return -1;
}

int map_input(const InputRecord &in, CVevent *ev) {
  switch (in.kind) {
    case INPUT_REPAINT:
      ev->type = CVREDRAW;
      return 1;
    case INPUT_BUTTONDOWN:
    case INPUT_BUTTONUP:
      ev->type = CVTICK;
      if (in.button != 1) return 1;  // only the left button is reported
      ev->type = in.kind == INPUT_BUTTONDOWN ? CVBUTTONDOWN : CVBUTTONUP;
      break;
    case INPUT_MOTION:
      ev->type = CVTICK;
      break;
    case INPUT_TEXT:
      if (in.ch > 0xFF) {
        ev->type = CVTICK;
      } else {
        set_key(ev, in.ch);
      }
      return 1;
    case INPUT_KEYDOWN: {
      int code = key_code(in);
      if (code < 0) {
        ev->type = CVTICK;
      } else {
        set_key(ev, unsigned(code));
      }
      return 1;
    }
    case INPUT_CLOSE:
    case INPUT_TERMINATE:
      return 0;
    default:
      ev->type = CVTICK;
      return 1;
  }
  ev->x = int16_t(in.x);
  ev->y = int16_t(in.y);
  return 1;
}

// A key code is 8 bits: ASCII is itself, and of the other characters only
// the Latin-1 ones from U+00A0 fit. A character beyond them, a C1 control,
// an overlong form or a broken sequence gives nothing; a broken sequence
// ends at the first byte that cannot continue it, which is read again.
std::vector<uint8_t> text_keys(const char *utf8) {
  std::vector<uint8_t> keys;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
  while (*p) {
    unsigned c = *p++;
    if (c < 0x80) {
      keys.push_back(uint8_t(c));
      continue;
    }
    unsigned extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned code = c & (0x3F >> extra), got = 0;
    for (; got < extra && (*p & 0xC0) == 0x80; got++) code = (code << 6) | (*p++ & 0x3F);
    // Only a whole two-byte sequence can hold U+00A0 .. U+00FF.
    if (extra == 1 && got == 1 && code >= 0xA0 && code <= 0xFF) keys.push_back(uint8_t(code));
  }
  return keys;
}

WindowPlacement centre_window(int desktopw, int desktoph, int framew, int frameh, int scale) {
  WindowPlacement p;
  p.w = SURFACE_W * scale + framew;
  p.h = SURFACE_H * scale + frameh;
  p.x = (desktopw - p.w) / 2;
  p.y = (desktoph - p.h) / 2;
  return p;
}

int fitting_scale(int areaw, int areah, int framew, int frameh) {
  int k = 1;
  while (SURFACE_W * (k + 1) + framew <= areaw && SURFACE_H * (k + 1) + frameh <= areah) k++;
  return k;
}

int unscale(int v, int scale) {
  if (scale <= 1) return v;
  return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

CVevent *current_event(void) { return &input.current; }

void CVsetendhooks(CVcommandfunc closebox, CVcommandfunc terminate) {
  input.closebox = closebox;
  input.terminate = terminate;
}

void end_request(InputKind kind, CVevent *ev) {
  CVcommandfunc hook = kind == INPUT_CLOSE ? input.closebox : input.terminate;
  if (hook == nullptr) CVquit(nullptr);
  ev->type = CVTICK;
  hook(nullptr, 0, 0, 0);
}

int main_loop_running(void) { return input.running; }

void main_loop(void (*dispatch)(CVevent *ev)) {
  input.running = true;
  // Until the pointer moves, ticks carry its start position.
  static_assert(CV_POINTERSTART.x == SURFACE_W / 2 && CV_POINTERSTART.y == SURFACE_H / 2);
  input.current.x = CV_POINTERSTART.x;
  input.current.y = CV_POINTERSTART.y;
  if (!CVPmousepresent()) {
    std::fputs("You must have a mouse installed to run this program.\n", stdout);
    std::fflush(stdout);
    std::exit(-1);
  }
  CVevent ev;
  do CVPnextevent(&ev);
  while (ev.type != CVREDRAW);
  for (;;) {
    dispatch(&ev);
    CVPnextevent(&ev);
  }
}
