// input.h — what the backends share: the window system's notification in a
// neutral form, its translation into the current CVevent, the window's
// placement on the desktop, and the main loop.
#pragma once

#include <cstdint>
#include <vector>

#include "cv.h"

enum InputKind {
  INPUT_REPAINT,
  INPUT_BUTTONDOWN,
  INPUT_BUTTONUP,
  INPUT_MOTION,
  INPUT_TEXT,     // a character typed: ch
  INPUT_KEYDOWN,  // key, ctrl
  INPUT_KEYUP,
  INPUT_TIMER,
  INPUT_CLOSE,    // the window's close box
  INPUT_TERMINATE, // SIGTERM, SIGINT or the window system's quit request
  INPUT_OTHER,
};

// Keys named by the notification; a character key is its ASCII code.
enum InputKey {
  KEY_LEFT = 256,
  KEY_RIGHT,
  KEY_UP,
  KEY_DOWN,
  KEY_DELETE,
  KEY_ENTER,
  KEY_BACKSPACE,
  KEY_ESCAPE,
  KEY_TAB,
  KEY_UNNAMED,
};

struct InputRecord {
  InputKind kind;
  int button;      // 1 left, 2 middle, 3 right
  int x, y;        // pointer position, window coordinates
  int key;         // InputKey or ASCII code
  bool ctrl;       // Control held with the key
  unsigned ch;     // character typed
};

// Updates ev as the notification says (fields it does not set keep their
// values); returns 0 for a close or termination request, which the backend
// hands to end_request.
int map_input(const InputRecord &in, CVevent *ev);

// A close or termination request: the hook CVsetendhooks gave for it runs
// (the current event becomes a tick, so that the loop goes on if it
// returns); without a hook the program ends through CVquit, status 0.
void end_request(InputKind kind, CVevent *ev);

// The character a key press also types when the window system sends no text
// for it (Enter, Backspace, Escape, Tab, Control with a letter); -1 for none.
// The backend delivers it as the next notification, after the key press.
int key_character(const InputRecord &in);

// The key codes that typed UTF-8 text gives, in order.
std::vector<uint8_t> text_keys(const char *utf8);

struct WindowPlacement {
  int x, y, w, h;  // outer box
};

// Outer box that gives a 640 x 480 inside, magnified scale times, centred
// on the desktop.
WindowPlacement centre_window(int desktopw, int desktoph, int framew, int frameh, int scale = 1);

// The largest whole magnification whose window, frame included, fits an area
// of that size; 1 when even the plain window does not.
int fitting_scale(int areaw, int areah, int framew, int frameh);

// A window position magnified scale times back in surface pixels; positions
// left of or above the window stay negative.
int unscale(int v, int scale);

CVevent *current_event(void);  // the backend's one current event

int main_loop_running(void);   // 1 once main_loop has begun

// Mouse check, discarding until the first repaint, then dispatch for ever.
[[noreturn]] void main_loop(void (*dispatch)(CVevent *ev));
