// surface.cpp — the 640 x 480 indexed surface and every drawing operation on
// it, done in software: one byte per pixel holding its palette index.
#include "surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "cv.h"

namespace {

enum { SLOTS = 5 };

struct Slot {
  // Null: the slot has no image. Not cleared when made: a save writes every
  // byte that a restore reads, and the untouched pages of a large block cost
  // nothing until then.
  std::unique_ptr<uint8_t[]> image;
  int imagew, imageh;
  int savedw, savedh;          // savedw 0: nothing held
};

struct Surface {
  uint8_t pixels[SURFACE_W * SURFACE_H];
  int color;
  int linewidth;
  SurfaceRect clip;
  uint8_t palette[256 * 3];
  int palettesize;             // 0: no palette loaded
  unsigned paletteversion;
  SurfaceRect dirty;           // x0 >= x1: nothing changed
  Slot slots[SLOTS + 1];       // slot 0 is never used
  uint8_t readback[256];       // stored byte -> index CVPgetpixel answers
};

Surface surface = {{}, 0, 0, {0, 0, SURFACE_W, SURFACE_H}, {}, 0, 0, {0, 0, 0, 0}, {}, {}};

inline void grow_dirty(int x0, int y0, int x1, int y1) {
  SurfaceRect &d = surface.dirty;
  if (d.x0 >= d.x1) {
    d = {x0, y0, x1, y1};
    return;
  }
  d.x0 = std::min(d.x0, x0);
  d.y0 = std::min(d.y0, y0);
  d.x1 = std::max(d.x1, x1);
  d.y1 = std::max(d.y1, y1);
}

// A row copied to out; the result is all its bytes ORed together. Four
// blocks at a time, so that no OR waits for the one before; 32-byte blocks
// where the processor has them.
using Block16 = uint8_t __attribute__((vector_size(16)));
using Block32 = uint8_t __attribute__((vector_size(32)));
template <typename Block>
[[gnu::always_inline]] inline uint8_t copy_bits(const uint8_t *row, uint8_t *out) {
  constexpr int B = sizeof(Block);
  static_assert(SURFACE_W % (4 * B) == 0);
  Block a = {}, b = {}, c = {}, d = {};
  for (int x = 0; x < SURFACE_W; x += 4 * B) {
    Block p, q, r, s;
    std::memcpy(&p, row + x, B);
    std::memcpy(&q, row + x + B, B);
    std::memcpy(&r, row + x + 2 * B, B);
    std::memcpy(&s, row + x + 3 * B, B);
    std::memcpy(out + x, &p, B);
    std::memcpy(out + x + B, &q, B);
    std::memcpy(out + x + 2 * B, &r, B);
    std::memcpy(out + x + 3 * B, &s, B);
    a |= p, b |= q, c |= r, d |= s;
  }
  a |= b | c | d;
  uint8_t bits = 0;
  for (int i = 0; i < B; i++) bits |= a[i];
  return bits;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] uint8_t copy_bits_avx2(const uint8_t *row, uint8_t *out) { return copy_bits<Block32>(row, out); }
#endif

uint8_t copy_row_bits(const uint8_t *row, uint8_t *out) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return copy_bits_avx2(row, out);
#endif
  return copy_bits<Block16>(row, out);
}

// Fills columns x0..x1-1 of rows y0..y1-1, limited to the clip.
void fill_area(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const SurfaceRect &c = surface.clip;
  x0 = std::max<int64_t>(x0, c.x0);
  y0 = std::max<int64_t>(y0, c.y0);
  x1 = std::min<int64_t>(x1, c.x1);
  y1 = std::min<int64_t>(y1, c.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t n = size_t(x1 - x0);
  const uint8_t ink = uint8_t(surface.color);
  uint8_t *p = surface.pixels + y0 * SURFACE_W + x0;
  if (n == SURFACE_W) {  // whole rows lie one after another
    std::memset(p, ink, n * size_t(y1 - y0));
  } else if (n >= 16) {
    for (int64_t y = y0; y < y1; y++, p += SURFACE_W) std::memset(p, ink, n);
  } else {
    // The upright edges of frames and bevels are a pixel or three wide: a
    // store or two a row, not a call.
    const uint64_t wide = ink * 0x0101010101010101ull;
    const uint32_t word = uint32_t(wide);
    for (int64_t y = y0; y < y1; y++, p += SURFACE_W) {
      if (n >= 8) {
        std::memcpy(p, &wide, 8);
        std::memcpy(p + n - 8, &wide, 8);
      } else if (n >= 4) {
        std::memcpy(p, &word, 4);
        std::memcpy(p + n - 4, &word, 4);
      } else {
        p[0] = ink;
        p[n / 2] = ink;
        p[n - 1] = ink;
      }
    }
  }
  grow_dirty(int(x0), int(y0), int(x1), int(y1));
}

inline void plot(int64_t x, int64_t y) {
  const SurfaceRect &c = surface.clip;
  if (x < c.x0 || x >= c.x1 || y < c.y0 || y >= c.y1) return;
  surface.pixels[y * SURFACE_W + x] = uint8_t(surface.color);
  grow_dirty(int(x), int(y), int(x) + 1, int(y) + 1);
}

// Floor division for a positive divisor.
// Steps times the minor difference can exceed 64 bits for far-off points.
inline int64_t floordiv(__int128 a, int64_t b) {
  return int64_t(a >= 0 ? a / b : -((-a + b - 1) / b));
}

inline int64_t ceil_half(double v) {  // first pixel whose centre is at or after v
  return int64_t(std::ceil(v - 0.5));
}

}  // namespace

// -- for the fonts and the backends ------------------------------------------

uint8_t *surface_pixels(void) { return surface.pixels; }

const uint8_t *surface_palette_rgb(int *n) {
  *n = surface.palettesize;
  return surface.palettesize ? surface.palette : nullptr;
}

unsigned surface_palette_version(void) { return surface.paletteversion; }

int surface_take_dirty(SurfaceRect *r) {
  if (surface.dirty.x0 >= surface.dirty.x1) return 0;
  *r = surface.dirty;
  surface.dirty = {0, 0, 0, 0};
  return 1;
}

void surface_mark_dirty(int x0, int y0, int x1, int y1) {
  if (x0 < x1 && y0 < y1) grow_dirty(x0, y0, x1, y1);
}

SurfaceRect surface_clip(void) { return surface.clip; }

int surface_color(void) { return surface.color; }

void surface_open(void) {
  surface_close();
  surface.color = 0;
  surface.linewidth = 0;
  surface.clip = {0, 0, SURFACE_W, SURFACE_H};
  grow_dirty(0, 0, SURFACE_W, SURFACE_H);
  fonts_open();
}

void surface_close(void) {
  for (Slot &s : surface.slots) s = Slot{};
  surface.palettesize = 0;
  surface.paletteversion++;
  fonts_close();
}

// -- drawing state -------------------------------------------------------------

void CVPsetcolor(int k) { surface.color = k & 0xFF; }
int CVPgetcolor(void) { return surface.color; }

void CVPsetlinewidth(int w) {
  if (w == 1 || w == 3) surface.linewidth = w;
}
int CVPgetlinewidth(void) { return surface.linewidth; }

void CVPsetclip(int x, int y, int w, int h) {
  int64_t x0 = std::clamp<int64_t>(x, 0, SURFACE_W);
  int64_t y0 = std::clamp<int64_t>(y, 0, SURFACE_H);
  int64_t x1 = std::clamp<int64_t>(int64_t(x) + w, x0, SURFACE_W);
  int64_t y1 = std::clamp<int64_t>(int64_t(y) + h, y0, SURFACE_H);
  surface.clip = {int(x0), int(y0), int(x1), int(y1)};
}

// A byte beyond the loaded palette shows black (as the backends draw it), so
// it reads back as the loaded entry nearest black: a capture can then never
// hold an index its colour table lacks.
static void build_readback(void) {
  int darkest = 0;
  long best = -1;
  for (int i = 0; i < surface.palettesize; i++) {
    const uint8_t *c = surface.palette + 3 * i;
    long d = long(c[0]) * c[0] + long(c[1]) * c[1] + long(c[2]) * c[2];
    if (best < 0 || d < best) best = d, darkest = i;
  }
  for (int i = 0; i < 256; i++)
    surface.readback[i] = uint8_t(i < surface.palettesize ? i : darkest);
}

void CVPsetpalette(const uint8_t *rgb, int n) {
  n = std::clamp(n, 0, 256);
  for (int i = 0; i < 3 * n; i++) surface.palette[i] = uint8_t(rgb[i] << 2);
  surface.palettesize = n;
  build_readback();
  surface.paletteversion++;
  grow_dirty(0, 0, SURFACE_W, SURFACE_H);
}

// -- lines, rectangles, polygons -----------------------------------------------

// Steps along the major axis from the first point; the end point is left out.
// Only the steps that can reach the clip are visited, so far-off coordinates
// cost nothing. A slanted line keeps its minor coordinate as a quotient and
// remainder, exact as the division it stands for.
void CVPline(int x1, int y1, int x2, int y2) {
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  int64_t steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  if (steps == 0) return;
  int r = surface.linewidth == 3 ? 1 : 0;
  bool xmajor = (dx < 0 ? -dx : dx) == steps;
  int64_t start = xmajor ? x1 : y1, dir = (xmajor ? dx : dy) < 0 ? -1 : 1;
  int64_t lo = (xmajor ? surface.clip.x0 : surface.clip.y0) - r;
  int64_t hi = (xmajor ? surface.clip.x1 : surface.clip.y1) - 1 + r;
  // steps i with lo <= start + dir * i <= hi
  int64_t ia = dir > 0 ? lo - start : start - hi;
  int64_t ib = dir > 0 ? hi - start : start - lo;
  ia = std::max<int64_t>(ia, 0);
  ib = std::min<int64_t>(ib, steps - 1);
  if (ia > ib) return;
  int64_t minor = xmajor ? dy : dx;
  if (minor == 0) {
    // A level or upright line is one span: no division per pixel (every
    // frame and bevel is drawn this way).
    int64_t a = start + dir * ia, b = start + dir * ib;
    int64_t from = std::min(a, b) - r, to = std::max(a, b) + 1 + r;
    if (xmajor)
      fill_area(from, int64_t(y1) - r, to, int64_t(y1) + 1 + r);
    else
      fill_area(int64_t(x1) - r, from, int64_t(x1) + 1 + r, to);
    return;
  }
  // m = floor((2 i minor + steps) / (2 steps)), and what that leaves over.
  const int64_t d = 2 * steps;
  int64_t m = floordiv(2 * __int128(ia) * minor + steps, d);
  int64_t rest = int64_t(2 * __int128(ia) * minor + steps - __int128(m) * d);
  for (int64_t i = ia; i <= ib; i++) {
    int64_t px = xmajor ? x1 + dir * i : x1 + m;
    int64_t py = xmajor ? y1 + m : y1 + dir * i;
    if (r)
      fill_area(px - 1, py - 1, px + 2, py + 2);
    else
      plot(px, py);
    rest += 2 * minor;  // |2 minor| <= d: one step of m at most
    if (rest >= d) {
      rest -= d;
      m++;
    } else if (rest < 0) {
      rest += d;
      m--;
    }
  }
}

// The edge lies inside the rectangle, so a 3-pixel edge changes nothing
// outside it and the fill covers exactly the rectangle.
void CVPfillrect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  fill_area(x, y, int64_t(x) + w, int64_t(y) + h);
}

void CVPframerect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  int64_t t = surface.linewidth == 3 ? 3 : 1;
  int64_t x1 = int64_t(x) + w, y1 = int64_t(y) + h;
  int64_t tx = std::min<int64_t>(t, w), ty = std::min<int64_t>(t, h);
  fill_area(x, y, x1, y + ty);
  fill_area(x, y1 - ty, x1, y1);
  fill_area(x, y, x + tx, y1);
  fill_area(x1 - tx, y, x1, y1);
}

// Scan lines through the pixel centres; a pixel is inside when the winding
// number of the edges crossed to its left is not zero.
void CVPfillpoly(int n, const CVPpoint *pts) {
  if (n <= 0 || !pts) return;
  CVPpoint *p = new (std::nothrow) CVPpoint[size_t(n)];
  if (!p) CVerror(CV_FATAL, "Couldn't allocate point array in CVPfillpoly.\n");
  std::copy(pts, pts + n, p);
  int64_t ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < n; i++) {
    ymin = std::min<int64_t>(ymin, p[i].y);
    ymax = std::max<int64_t>(ymax, p[i].y);
  }
  int64_t ya = std::max<int64_t>(ymin, surface.clip.y0);
  int64_t yb = std::min<int64_t>(ymax, surface.clip.y1 - 1);
  struct Crossing {
    double x;
    int wind;
  };
  std::vector<Crossing> xs;
  for (int64_t y = ya; y <= yb; y++) {
    double yc = double(y) + 0.5;
    xs.clear();
    for (int i = 0; i < n; i++) {
      const CVPpoint &a = p[i], &b = p[(i + 1) % n];
      if (a.y == b.y) continue;
      bool down = a.y <= yc && yc < b.y, up = b.y <= yc && yc < a.y;
      if (!down && !up) continue;
      double x = a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      xs.push_back({x, down ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing &l, const Crossing &r) { return l.x < r.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < xs.size(); k++) {
      wind += xs[k].wind;
      if (wind != 0) fill_area(ceil_half(xs[k].x), y, ceil_half(xs[k + 1].x), y + 1);
    }
  }
  for (int i = 0; i < n; i++) {
    const CVPpoint &a = p[i], &b = p[(i + 1) % n];
    CVPline(a.x, a.y, b.x, b.y);
  }
  delete[] p;
}

// -- pixels and rows -----------------------------------------------------------

void CVPsetpixel(int x, int y) { plot(x, y); }

int CVPgetpixel(int x, int y) {
  if (!surface.palettesize || x < 0 || x >= SURFACE_W || y < 0 || y >= SURFACE_H) return 0;
  return surface.readback[surface.pixels[y * SURFACE_W + x]];
}

uint8_t *CVPreadrow(int y, uint8_t *buffer) {
  if (!surface.palettesize || y < 0 || y >= SURFACE_H) {
    std::memset(buffer, 0, SURFACE_W);
    return buffer;
  }
  const uint8_t *row = surface.pixels + y * SURFACE_W;
  // The usual case, nothing to map: all the row's bits together are below
  // the palette's size (so is every byte).
  uint8_t bits = copy_row_bits(row, buffer);
  if (bits < surface.palettesize) return buffer;
  for (int x = 0; x < SURFACE_W; x++) buffer[x] = surface.readback[row[x]];
  return buffer;
}

// One copy straight into the surface, so the whole row changes at once; the
// source may be a row of the surface itself.
void CVPwriterow(int x, int y, const uint8_t *pixels, int n) {
  n = std::min(n, int(SURFACE_W));
  if (n <= 0) return;
  const SurfaceRect &c = surface.clip;
  if (y < c.y0 || y >= c.y1) return;
  int64_t a = std::max<int64_t>(x, c.x0), b = std::min<int64_t>(int64_t(x) + n, c.x1);
  if (a >= b) return;
  std::memmove(surface.pixels + int64_t(y) * SURFACE_W + a, pixels + (a - x), size_t(b - a));
  grow_dirty(int(a), y, int(b), y + 1);
}

// -- backing store -------------------------------------------------------------

int CVPallocstore(int slot, int w, int h) {
  if (slot < 1 || slot > SLOTS) return 0;
  Slot &s = surface.slots[slot];
  s = Slot{};
  if (w <= 0 || h <= 0) return 1;
  s.image.reset(new (std::nothrow) uint8_t[size_t(w) * size_t(h)]);
  if (!s.image) return 0;
  s.imagew = w;
  s.imageh = h;
  return 1;
}

// Copies plain pixels, unclipped; what lies outside the surface reads as 0.
int CVPsavestore(int slot, int x, int y, int w, int h) {
  if (slot < 1 || slot > SLOTS) return 0;
  Slot &s = surface.slots[slot];
  if (s.savedw > 0) return 0;
  if (!s.image) CVerror(CV_FATAL, "Error:  attempt to copy from null bstore %d.\n", slot);
  w = std::min(w, s.imagew);
  h = std::min(h, s.imageh);
  if (w <= 0 || h <= 0) return 1;
  // Row by row: the part on the surface copied, the rest saved as 0.
  int64_t a = std::max<int64_t>(x, 0), b = std::min<int64_t>(int64_t(x) + w, SURFACE_W);
  for (int j = 0; j < h; j++) {
    int64_t sy = int64_t(y) + j;
    uint8_t *row = s.image.get() + size_t(j) * s.imagew;
    std::memset(row, 0, size_t(w));
    if (sy < 0 || sy >= SURFACE_H || a >= b) continue;
    std::memcpy(row + (a - x), surface.pixels + sy * SURFACE_W + a, size_t(b - a));
  }
  s.savedw = w;
  s.savedh = h;
  return 1;
}

int CVPrestorestore(int slot, int x, int y) {
  if (slot < 1 || slot > SLOTS) return 0;
  Slot &s = surface.slots[slot];
  const SurfaceRect &c = surface.clip;
  for (int j = 0; j < s.savedh; j++) {
    int64_t dy = int64_t(y) + j;
    if (dy < c.y0 || dy >= c.y1) continue;
    int64_t a = std::max<int64_t>(x, c.x0), b = std::min<int64_t>(int64_t(x) + s.savedw, c.x1);
    if (a >= b) continue;
    std::memcpy(surface.pixels + dy * SURFACE_W + a,
                s.image.get() + size_t(j) * s.imagew + (a - x), size_t(b - a));
    grow_dirty(int(a), int(dy), int(b), int(dy) + 1);
  }
  s.savedw = s.savedh = 0;
  return 1;
}
