// backend_sdl.h — what the SDL backend offers beyond the calls every backend
// has: the id of its window, so that a benchmark can set SDL's own update of
// the same window beside the present, and which way the frames go, so that a
// test can tell it is checking the way it means to.
#pragma once

#include <cstdint>

uint32_t backend_window_id(void);  // SDL's id of the window, 0 while there is none
bool backend_shares_pixels(void);  // whether presents go through memory shared with the X server
