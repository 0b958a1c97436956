// x11_image.h — the window's pixels in memory shared with the X server,
// handed over in bands: the server copies one band into the window while
// the next is being filled, and a frame waits for the server only once.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

struct X11Image {
  Display *display;  // null while none is open
  Window window;
  GC gc;
  XImage *image;
  XShmSegmentInfo shm;
  uint32_t red, green, blue;  // where each colour lies in a pixel
};

// A w x h image of 32-bit pixels for the window. False, with nothing held,
// where the server cannot share memory with this program (no MIT-SHM, a
// display on another machine) or the window's pixels are not 32-bit.
bool x11_image_open(X11Image *im, Display *d, Window w, int width, int height);
void x11_image_close(X11Image *im);  // also when none is open
inline uint8_t *x11_image_pixels(const X11Image *im) { return reinterpret_cast<uint8_t *>(im->image->data); }
inline size_t x11_image_pitch(const X11Image *im) { return size_t(im->image->bytes_per_line); }
// The rectangle at the same place in the window, sent at once; the pixels
// must stay as they are until x11_image_wait.
void x11_image_send(X11Image *im, int x, int y, int w, int h);
void x11_image_wait(X11Image *im);  // until the server has copied all that was sent
