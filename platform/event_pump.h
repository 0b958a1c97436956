// event_pump.h — the one event pump of the backends with a real clock (the
// window and the browser): a queued repaint first, then characters a key
// press typed, then the tick when it is due, else the backend's input; while
// no tick could change anything it waits for input without a timeout.
//
// The backend is a type of static calls, not a table of pointers: the
// browser's wait must be reached by direct calls to be able to sleep.
//   void present(void);                     show what changed
//   double now(void);                       a millisecond clock
//   bool wait(double ms, InputRecord *in);  input within ms (ms < 0: however
//                                           long it takes); false: none came
//   void ticked(void);                      after each tick
#pragma once

#include <deque>

#include "input.h"

struct Pump {
  bool repaint = false;        // a repaint is queued
  bool timer = false;          // the tick clock runs
  double nexttick = 0;
  std::deque<unsigned> text;   // characters still to hand out
};

// A repaint queued and the clock running, from now.
inline void pump_start(Pump &p, double now) {
  p.repaint = true;
  p.nexttick = now + TICK_MS;
  p.timer = true;
}

// Nothing left to hand out, no clock.
inline void pump_stop(Pump &p) {
  p.timer = false;
  p.text.clear();
}

template <typename Backend>
int pump_next_event(Pump &p, CVevent *ev) {
  CVevent *cur = current_event();
  for (;;) {
    // A queued repaint draws everything again: nothing to show before it.
    if (!p.repaint) Backend::present();
    InputRecord in{};
    if (p.repaint) {
      p.repaint = false;
      in.kind = INPUT_REPAINT;
    } else if (!p.text.empty()) {
      in.kind = INPUT_TEXT;
      in.ch = p.text.front();
      p.text.pop_front();
    } else {
      double now = Backend::now();
      if (p.timer && !ticks_needed(cur->x, cur->y)) {
        // No tick could change anything: sleep until input arrives, then
        // tick again from that moment if the input needs it.
        if (!Backend::wait(-1, &in)) continue;
        p.nexttick = Backend::now() + TICK_MS;
      } else if (!p.timer || now >= p.nexttick) {
        // The timer: one tick when the period has passed, never a backlog.
        p.nexttick = now + TICK_MS;
        in.kind = INPUT_TIMER;
        Backend::ticked();
      } else if (!Backend::wait(p.nexttick - now, &in)) {
        continue;
      }
    }
    if (!map_input(in, cur)) end_request(in.kind, cur);
    break;
  }
  *ev = *cur;
  return 1;
}
