// headless.h — driving the headless backend from tests: a scripted input
// queue on a virtual millisecond clock, the beep count and the raw surface.
//
// CVPnextevent takes the script in order. Presses, releases, moves and keys
// take no time; a wait of N ms gives ticks of 10 virtual ms (the last one
// shorter) until N ms have passed. When the script is exhausted the end hook
// runs; without a hook the program ends through CVquit (status 0). A hook may
// queue more input or throw; if it returns with the queue still empty the
// next event is a 10 ms tick. CVPcreatewindow queues one repaint at the end
// of what is queued so far.
#pragma once

#include <cstdint>

void headless_press(int x, int y);    // left button down at (x, y)
void headless_release(int x, int y);  // left button up at (x, y)
void headless_click(int x, int y);    // press and release at (x, y)
void headless_move(int x, int y);     // pointer moved (a tick with the position)
void headless_key(int code);          // one key event with this code
void headless_type(const char *s);    // one key event per byte of s
void headless_wait(long ms);          // ticks for ms virtual milliseconds
void headless_redraw(void);           // a repaint request
void headless_close_box(void);        // the close box (see CVsetendhooks)
void headless_terminate(void);        // SIGTERM or SIGINT (see CVsetendhooks)
void headless_clear(void);            // drop whatever is still queued
int headless_queued(void);            // items still queued

using HeadlessEndHook = void (*)(void);
void headless_on_end(HeadlessEndHook hook);  // null: CVquit at the end of the script

void headless_set_mouse(int present);  // what CVPmousepresent answers (1)
// On: a wait passes at once, without ticks, whenever CVticksneeded says no
// tick could matter (as the real window sleeps); off (the default): ticks.
void headless_skip_idle_ticks(int on);
long headless_skipped_ms(void);        // virtual ms that passed that way
int headless_beeps(void);              // CVPbeep calls so far
long headless_clock(void);             // the virtual clock, ms
int headless_window_open(void);        // 1 between CVPcreatewindow and CVPclose

// The surface as stored: 640 x 480 palette indexes, row by row, whatever
// palette is loaded (CVPgetpixel answers 0 before the first palette).
const uint8_t *headless_surface(void);
int headless_pixel(int x, int y);      // stored index, 0 outside the surface
