// surface.h — the indexed drawing surface as the fonts and the backends see
// it. Application code uses the CVP calls of cv.h instead.
#pragma once

#include <cstdint>

enum { SURFACE_W = 640, SURFACE_H = 480 };

// A rectangle of surface pixels, half-open: columns x0..x1-1, rows y0..y1-1.
struct SurfaceRect {
  int x0, y0, x1, y1;
};

uint8_t *surface_pixels(void);                // SURFACE_W * SURFACE_H indexes
const uint8_t *surface_palette_rgb(int *n);   // 8-bit r, g, b per entry; null before any
unsigned surface_palette_version(void);       // changes with every palette load
int surface_take_dirty(SurfaceRect *r);       // 1 and the changed area since the last take
void surface_mark_dirty(int x0, int y0, int x1, int y1);
SurfaceRect surface_clip(void);               // current clip, inside the surface
int surface_color(void);                      // index drawn by text, lines, fills
void surface_open(void);                      // fresh drawing state at window creation
void surface_close(void);                     // release slots, palette, fonts

// Each backend: shows what changed since it last did (nothing without a window).
void backend_present(void);

// glyphs.cpp
void fonts_preload(void);                     // start loading both on a thread of their own
void fonts_open(void);                        // both fonts, fatal if none can be found
void fonts_close(void);
