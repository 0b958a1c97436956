// gif.cpp — a small GIF87a encoder: one file at a time with a global colour
// table and LZW-coded images. Every choice it makes is fixed, so the bytes
// of a file follow from the pixels and the colours alone.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "capture.h"
#include "cv.h"

namespace {

enum { GIF_OK = 0, GIF_CREATE = 1, GIF_WRITE = 2, GIF_MEMORY = 3 };

struct Encoder {
  FILE *file = nullptr;
  int width = 0, height = 0;      // the logical screen
  int ncolors = 0, resolution = 0;
  std::vector<uint8_t> colors;    // ncolors x (red, green, blue)
  int left = 0, top = 0, w = 0, h = 0;  // the image being coded
  CVgifpixelfunc pixel = nullptr;
  int x = 0, y = 0;               // pixel cursor within the image
};
Encoder E;

bool put(const void *data, size_t n) { return capture_put(E.file, data, n); }

bool put16(int v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  return put(b, 2);
}

// 0 for no colours, else the smallest b >= 1 with 2^b >= n.
int bits_for(int n) {
  if (n <= 0) return 0;
  int b = 1;
  while (b < 16 && (1 << b) < n) b++;
  return b;
}

constexpr int NO_PIXEL = -1;

int next_pixel(void) {
  if (E.y >= E.h || E.w <= 0) return NO_PIXEL;
  int v = E.pixel(E.left + E.x, E.top + E.y);
  if (++E.x >= E.w) {
    E.x = 0;
    E.y++;
  }
  return v;
}

// -- the bit packer ------------------------------------------------------------

struct Packer {
  uint8_t buf[256];
  int index;      // byte being filled
  int free;       // bits still free in it, 8 when empty
  bool failed;
};

void packer_empty(Packer &p) {
  p.index = 0;
  p.free = 8;
  p.buf[0] = 0;
}

// Codes go in least significant bit first; a block of 255 bytes is written
// only once more bits must follow it, so every block but the last is full.
void emit(Packer &p, unsigned code, int nbits) {
  while (nbits > 0) {
    if ((p.index == 254 && p.free == 0) || p.index > 254) {
      uint8_t count = 255;
      if (!p.failed && !(put(&count, 1) && put(p.buf, 255))) p.failed = true;
      packer_empty(p);
    }
    int k = nbits < p.free ? nbits : p.free;
    p.buf[p.index] = uint8_t(p.buf[p.index] | (code & ((1u << k) - 1)) << (8 - p.free));
    code >>= k;
    nbits -= k;
    p.free -= k;
    if (p.free == 0) {
      p.index++;
      p.free = 8;
      p.buf[p.index] = 0;
    }
  }
}

bool flush(Packer &p) {
  int used = p.index + (p.free < 8 ? 1 : 0);
  if (used == 0) return true;
  uint8_t count = uint8_t(used);
  bool ok = put(&count, 1) && put(p.buf, size_t(used));
  packer_empty(p);
  return ok;
}

// -- the string table ------------------------------------------------------------

enum { MAXENTRIES = 4096, HASHSLOTS = 9973, HASHSTEP = 2039 };
constexpr uint16_t NONE = 65535;

struct Table {
  uint16_t slot[HASHSLOTS];       // entry number, or NONE
  uint32_t key[MAXENTRIES];       // prefix << 8 | character of each entry
  int count;
};

void clear_table(Table &t, int cs) {
  std::memset(t.slot, 0xFF, sizeof t.slot);
  t.count = 0;
  for (int k = 0; k <= (1 << cs) + 1; k++) t.key[t.count++] = uint32_t(NONE) << 8 | uint8_t(k);
}

}  // namespace

// -- the encoder's calls ---------------------------------------------------------

int CVgifcreate(const char *name, int width, int height, int ncolors, int resolution) {
  gif_discard();
  if (ncolors != 0) ncolors = 1 << bits_for(ncolors);
  E.ncolors = ncolors;
  E.resolution = resolution;
  E.width = width;
  E.height = height;
  E.file = CVopenfile(name, "wb");
  if (E.file == nullptr) return GIF_CREATE;
  int bits = bits_for(ncolors);
  uint8_t flags = uint8_t((ncolors ? 0x80 | (bits - 1) : 0) | ((resolution - 1) & 7) << 4);
  uint8_t rest[3] = {flags, 0, 0};  // flags, background, aspect ratio
  if (!(put("GIF87a", 6) && put16(width) && put16(height) && put(rest, 3))) {
    gif_discard();
    return GIF_WRITE;
  }
  if (ncolors == 0) return GIF_OK;
  try {
    E.colors.assign(size_t(ncolors) * 3, 0);
  } catch (const std::bad_alloc &) {
    gif_discard();
    return GIF_MEMORY;
  }
  return GIF_OK;
}

// Components are on the scale 0 .. 2^resolution - 1; the file's is 0 .. 255.
void CVgifsetcolor(int index, int red, int green, int blue) {
  if (index < 0 || index >= E.ncolors || size_t(index) * 3 >= E.colors.size()) return;
  int m = (1 << E.resolution) - 1;
  if (m <= 0) return;
  uint8_t *c = &E.colors[size_t(index) * 3];
  c[0] = uint8_t(red * 255 / m);
  c[1] = uint8_t(green * 255 / m);
  c[2] = uint8_t(blue * 255 / m);
}

int CVgifcompressimage(int left, int top, int width, int height, CVgifpixelfunc pixel) {
  if (E.file == nullptr) return GIF_WRITE;
  if (width < 0) width = E.width, left = 0;
  if (height < 0) height = E.height, top = 0;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (!E.colors.empty() && !put(E.colors.data(), E.colors.size())) return GIF_WRITE;
  uint8_t separator = 0x2C, flags = 0;
  if (!(put(&separator, 1) && put16(left) && put16(top) && put16(width) && put16(height) &&
        put(&flags, 1)))
    return GIF_WRITE;
  int cs = bits_for(E.ncolors);
  if (cs < 2) cs = 2;
  uint8_t size = uint8_t(cs);
  if (!put(&size, 1)) return GIF_WRITE;
  E.left = left, E.top = top, E.w = width, E.h = height;
  E.x = E.y = 0;
  E.pixel = pixel;
  int r = CVlzwcompress(cs);
  if (r != GIF_OK) return r;
  uint8_t terminator = 0;
  return put(&terminator, 1) ? GIF_OK : GIF_WRITE;
}

int CVgifclose(void) {
  if (E.file == nullptr) return GIF_WRITE;
  uint8_t trailer = 0x3B;
  bool ok = put(&trailer, 1);
  ok = std::fclose(E.file) == 0 && ok;  // closing writes what is still buffered
  E.file = nullptr;
  E.colors.clear();
  return ok ? GIF_OK : GIF_WRITE;
}

void gif_discard(void) {
  if (E.file != nullptr) std::fclose(E.file);
  E.file = nullptr;
  E.colors.clear();
}

// -- the coder ---------------------------------------------------------------------

int CVlzwcompress(int cs) {
  Packer p;
  packer_empty(p);
  p.failed = false;
  Table *t = new (std::nothrow) Table;
  if (t == nullptr) return GIF_MEMORY;
  clear_table(*t, cs);
  const unsigned clear = 1u << cs, end = clear + 1;
  int width = cs + 1;
  unsigned limit = (1u << width) - 1;
  emit(p, clear, width);

  unsigned prefix = NONE;
  for (int c = next_pixel(); c != NO_PIXEL; c = next_pixel()) {
    c &= int(clear - 1);  // a value above the colours would read as a control code
    if (prefix == NONE) {
      prefix = unsigned(c);
      continue;
    }
    uint32_t key = prefix << 8 | unsigned(c);
    unsigned s = (prefix ^ (unsigned(c) << 8)) % HASHSLOTS;
    while (t->slot[s] != NONE && t->key[t->slot[s]] != key) s = (s + HASHSTEP) % HASHSLOTS;
    if (t->slot[s] != NONE) {
      prefix = t->slot[s];
      continue;
    }
    emit(p, prefix, width);
    if (p.failed) break;  // no point reading the rest of the screen
    unsigned n = NONE;
    if (t->count < MAXENTRIES) {
      n = unsigned(t->count++);
      t->key[n] = key;
      t->slot[s] = uint16_t(n);
    }
    if (n > limit) {
      if (++width > 12) {
        emit(p, clear, 12);
        clear_table(*t, cs);
        width = cs + 1;
      }
      limit = (1u << width) - 1;
    }
    prefix = unsigned(c);
  }
  if (prefix != NONE) emit(p, prefix, width);
  emit(p, end, width);
  bool ok = !p.failed && flush(p);
  delete t;
  return ok ? GIF_OK : GIF_WRITE;
}
