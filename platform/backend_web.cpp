// backend_web.cpp — the window in a web page: the indexed surface is shown
// through its palette on the page's canvas, and the page's pointer (mouse or
// finger) and key events become CVevents in the order the SDL backend gives
// them. The main loop stays as it is: waiting for input sleeps through
// Asyncify, so the browser runs while the program waits; that wait is the
// only one it sleeps through. The page's side is backend_web.js.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <ctime>
#include <deque>

#include "cv.h"
#include "input.h"
#include "surface.h"

extern "C" {
void web_open_canvas(const char *title);
void web_close_canvas(void);
void web_put_pixels(const uint32_t *rgba, int x, int y, int w, int h);
void web_wait(double ms);  // until input arrives or ms have passed; ms < 0: until input
void web_wake(void);
void web_to_surface(double clientx, double clienty, int *x, int *y, int *inside);
void web_beep(void);
void web_ticked(void);
}

namespace {

constexpr double TICK_MS = 10;

struct Web {
  bool window;
  uint32_t rgba[SURFACE_W * SURFACE_H];  // the canvas's pixels, bytes r, g, b, a
  uint32_t colors[256];                  // palette index to rgba
  unsigned paletteversion;
  bool repaint;                   // a repaint is queued
  bool timer;                     // the tick clock runs
  bool held;                      // a press began on the canvas
  double nexttick;
  double mark;
  std::deque<InputRecord> queue;  // page events not handed out yet
  std::deque<unsigned> text;      // characters a key press also types
};

Web web;

uint32_t rgba(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16 | 0xFF000000u; }

// Before a palette is loaded everything shows white, as the desktop window.
void load_palette(void) {
  int n;
  const uint8_t *rgb = surface_palette_rgb(&n);
  for (int i = 0; i < 256; i++) {
    if (i < n)
      web.colors[i] = rgba(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    else
      web.colors[i] = rgb ? rgba(0, 0, 0) : rgba(255, 255, 255);
  }
  web.paletteversion = surface_palette_version();
  surface_mark_dirty(0, 0, SURFACE_W, SURFACE_H);  // every pixel may have changed colour
}

void push(const InputRecord &in) {
  web.queue.push_back(in);
  web_wake();
}

int key_of(const char *name, const std::vector<uint8_t> &chars) {
  static const struct {
    const char *name;
    int key;
  } named[] = {{"ArrowLeft", KEY_LEFT}, {"ArrowRight", KEY_RIGHT}, {"ArrowUp", KEY_UP},
               {"ArrowDown", KEY_DOWN}, {"Delete", KEY_DELETE},    {"Enter", KEY_ENTER},
               {"Backspace", KEY_BACKSPACE}, {"Escape", KEY_ESCAPE}, {"Tab", KEY_TAB}};
  for (const auto &k : named)
    if (std::strcmp(name, k.name) == 0) return k.key;
  return chars.size() == 1 && chars[0] < 128 ? int(chars[0]) : int(KEY_UNNAMED);
}

// A key press, then the character it types, as the desktop's text input
// follows its key press. Ctrl with Alt is AltGr, which types.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent *e, void *) {
  InputRecord in{};
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    in.kind = INPUT_KEYUP;
    push(in);
    return EM_FALSE;
  }
  // A key's name gives several codes, a character at most one.
  std::vector<uint8_t> chars = text_keys(e->key);
  in.kind = INPUT_KEYDOWN;
  in.key = key_of(e->key, chars);
  in.ctrl = e->ctrlKey && !e->altKey;
  push(in);
  bool types = chars.size() == 1 && !in.ctrl && !e->metaKey;
  if (types) {
    InputRecord ch{};
    ch.kind = INPUT_TEXT;
    ch.ch = chars[0];
    push(ch);
  }
  // Keys the program takes are kept from the browser (Tab, Backspace, the
  // arrows and typing would otherwise move focus or scroll the page).
  return types || in.key != KEY_UNNAMED || key_character(in) >= 0;
}

}  // namespace

// The page's pointer events (type 0 down, 1 move, 2 up or cancelled) with
// the browser's button (0 left, 1 middle, 2 right) and buttons held.
extern "C" EMSCRIPTEN_KEEPALIVE void web_pointer(int type, double clientx, double clienty, int button,
                                                 int buttons) {
  if (!web.window) return;
  InputRecord in{};
  int inside = 0;
  web_to_surface(clientx, clienty, &in.x, &in.y, &inside);
  if (type == 0) {
    in.kind = INPUT_BUTTONDOWN;
    web.held = true;
  } else if (type == 2) {
    if (!web.held && !inside) return;
    in.kind = INPUT_BUTTONUP;
    web.held = buttons != 0;
  } else {
    if (!web.held && !inside) return;
    in.kind = INPUT_MOTION;
  }
  in.button = button == 0 ? 1 : button == 1 ? 2 : 3;
  push(in);
}

namespace {

void listen(void) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key);
}

}  // namespace

void backend_present(void) {
  if (!web.window) return;
  if (web.paletteversion != surface_palette_version()) load_palette();
  SurfaceRect r;
  if (!surface_take_dirty(&r)) return;
  const uint8_t *pix = surface_pixels();
  for (int y = r.y0; y < r.y1; y++)
    for (int x = r.x0; x < r.x1; x++)
      web.rgba[y * SURFACE_W + x] = web.colors[pix[y * SURFACE_W + x]];
  web_put_pixels(web.rgba, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

// The page magnifies the canvas to fit the browser window by itself.
void CVPsetwindowscale(int) {}

void CVPcreatewindow(const char *title, void *, void *, int) {
  web_open_canvas(title ? title : "");
  surface_open();
  web.paletteversion = ~surface_palette_version();
  web.repaint = true;
  web.nexttick = emscripten_get_now() + TICK_MS;
  web.timer = true;
  web.window = true;
  listen();
}

int CVPnextevent(CVevent *ev) {
  CVevent *cur = current_event();
  for (;;) {
    // A queued repaint draws everything again: nothing to show before it.
    if (!web.repaint) backend_present();
    InputRecord in{};
    if (web.repaint) {
      web.repaint = false;
      in.kind = INPUT_REPAINT;
    } else if (!web.text.empty()) {
      in.kind = INPUT_TEXT;
      in.ch = web.text.front();
      web.text.pop_front();
    } else {
      double now = emscripten_get_now();
      if (web.timer && web.queue.empty() && !CVticksneeded(cur->x, cur->y)) {
        // No tick could change anything: sleep until input arrives, then
        // tick again from that moment if the input needs it.
        web_wait(-1);
        web.nexttick = emscripten_get_now() + TICK_MS;
        continue;
      }
      // The timer: one tick when 10 ms have passed, never a backlog.
      if (!web.timer || now >= web.nexttick) {
        web.nexttick = now + TICK_MS;
        in.kind = INPUT_TIMER;
        web_ticked();
      } else if (!web.queue.empty()) {
        in = web.queue.front();
        web.queue.pop_front();
        if (int ch = key_character(in); ch >= 0) web.text.push_back(unsigned(ch));
      } else {
        web_wait(web.nexttick - now);
        continue;
      }
    }
    if (!map_input(in, cur)) end_request(in.kind, cur);
    break;
  }
  *ev = *cur;
  return 1;
}

// The page shows what the program prints.
void CVPshowfatal(const char *) {}

void CVPclose(void) {
  if (web.window) {
    emscripten_html5_remove_all_event_listeners();
    web_close_canvas();
  }
  surface_close();
  web.window = false;
  web.timer = false;
  web.held = false;
  web.queue.clear();
  web.text.clear();
}

void CVPbeep(void) { web_beep(); }

int CVPmousepresent(void) { return 1; }

void CVPmarktime(void) { web.mark = emscripten_get_now(); }

long CVPelapsed(void) { return long(emscripten_get_now() - web.mark); }

// Whole calendar seconds, so the wait is between ms/1000 - 1 and ms/1000 s,
// reading the clock without handling events, as the desktop waits. It comes
// only before the program ends (a fatal error, no log), mostly from inside a
// command called through the command table, where the program cannot sleep
// through Asyncify: that would need every command instrumented.
void CVPdelay(long ms) {
  std::time_t end = std::time(nullptr) + ms / 1000;
  while (std::time(nullptr) < end) {
  }
}
