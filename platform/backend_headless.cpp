// backend_headless.cpp — the platform without a window: a scripted input
// queue, a virtual clock and a beep counter, so that tests run the whole
// library deterministically.
#include <deque>

#include "cv.h"
#include "headless.h"
#include "input.h"
#include "surface.h"

namespace {

struct Item {
  InputKind kind;
  int x, y;
  unsigned key;
  long ms;  // INPUT_TIMER: time still to wait
};

struct Headless {
  std::deque<Item> queue;
  long clock;
  long mark;
  int beeps;
  int mouse;
  bool window;
  HeadlessEndHook end;
  bool skipidle;  // waits pass at once while no tick could matter
  long skipped;   // virtual ms passed that way
};

Headless headless = {{}, 0, 0, 0, 1, false, nullptr, false, 0};

void push(InputKind kind, int x = 0, int y = 0, unsigned key = 0, long ms = 0) {
  headless.queue.push_back({kind, x, y, key, ms});
}

void tick(long ms) {
  headless.clock += ms;
  InputRecord in{};
  in.kind = INPUT_TIMER;
  map_input(in, current_event());
}

// Handles the head of the script; false when it produced no event.
bool take(void) {
  Item &it = headless.queue.front();
  if (it.kind == INPUT_TIMER) {
    const CVevent *cur = current_event();
    if (headless.skipidle && it.ms > 0 && !CVticksneeded(cur->x, cur->y)) {
      // What the real window does: sleep until the next event. Nothing can
      // change before it, so the rest of the wait passes at once.
      headless.clock += it.ms;
      headless.skipped += it.ms;
      it.ms = 0;
    }
    if (it.ms <= 0) {
      headless.queue.pop_front();
      return false;
    }
    long step = it.ms < 10 ? it.ms : 10;
    it.ms -= step;
    if (it.ms <= 0) headless.queue.pop_front();
    tick(step);
    return true;
  }
  InputRecord in{};
  in.kind = it.kind;
  in.button = 1;
  in.x = it.x;
  in.y = it.y;
  in.ch = it.key;
  headless.queue.pop_front();
  if (!map_input(in, current_event())) end_request(in.kind, current_event());
  return true;
}

}  // namespace

void headless_press(int x, int y) { push(INPUT_BUTTONDOWN, x, y); }
void headless_release(int x, int y) { push(INPUT_BUTTONUP, x, y); }
void headless_click(int x, int y) {
  headless_press(x, y);
  headless_release(x, y);
}
void headless_move(int x, int y) { push(INPUT_MOTION, x, y); }
void headless_key(int code) { push(INPUT_TEXT, 0, 0, unsigned(code) & 0xFF); }
void headless_type(const char *s) {
  for (; s && *s; s++) headless_key(static_cast<unsigned char>(*s));
}
void headless_wait(long ms) { push(INPUT_TIMER, 0, 0, 0, ms); }
void headless_redraw(void) { push(INPUT_REPAINT); }
void headless_close_box(void) { push(INPUT_CLOSE); }
void headless_terminate(void) { push(INPUT_TERMINATE); }
void headless_clear(void) { headless.queue.clear(); }
int headless_queued(void) { return int(headless.queue.size()); }
void headless_on_end(HeadlessEndHook hook) { headless.end = hook; }
void headless_set_mouse(int present) { headless.mouse = present; }
void headless_skip_idle_ticks(int on) { headless.skipidle = on != 0; }
long headless_skipped_ms(void) { return headless.skipped; }
int headless_beeps(void) { return headless.beeps; }
long headless_clock(void) { return headless.clock; }
int headless_window_open(void) { return headless.window; }
const uint8_t *headless_surface(void) { return surface_pixels(); }
int headless_pixel(int x, int y) {
  if (x < 0 || x >= SURFACE_W || y < 0 || y >= SURFACE_H) return 0;
  return surface_pixels()[y * SURFACE_W + x];
}

// Nothing to magnify without a window.
void CVPsetwindowscale(int) {}

void CVPcreatewindow(const char *, void *, void *, int) {
  surface_open();
  headless.window = true;
  headless_redraw();
}

int CVPnextevent(CVevent *ev) {
  for (;;) {
    if (headless.queue.empty()) {
      if (!headless.end) CVquit(nullptr);
      headless.end();
      if (headless.queue.empty()) {
        tick(10);
        break;
      }
    }
    if (take()) break;
  }
  *ev = *current_event();
  return 1;
}

void CVPclose(void) {
  if (!headless.window) return;
  surface_close();
  headless.window = false;
}

void backend_present(void) {}

void CVPshowfatal(const char *) {}

void CVPbeep(void) { headless.beeps++; }
int CVPmousepresent(void) { return headless.mouse; }
void CVPmarktime(void) { headless.mark = headless.clock; }
long CVPelapsed(void) { return headless.clock - headless.mark; }
void CVPdelay(long ms) {
  if (ms > 0) headless.clock += ms;
}
