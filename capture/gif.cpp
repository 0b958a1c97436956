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
  CVgifpixelfunc pixel = nullptr;  // its pixels one at a time,
  GifRowFunc rows = nullptr;       // or a row at a time
};
Encoder encoder;

bool put(const void *data, size_t n) { return capture_put(encoder.file, data, n); }

bool put16(int v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  return put(b, 2);
}

// 0 for no colours, else the smallest b >= 1 with 2^b >= n; a colour table
// holds at most 256 entries.
int bits_for(int n) {
  if (n <= 0) return 0;
  int b = 1;
  while (b < 8 && (1 << b) < n) b++;
  return b;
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

// Entries are numbered in the order they are made; a slot of the hash holds
// an entry's number with its prefix and character beside it, so that a probe
// is one read. Entry n's prefix is below n, so no slot ever reads FREE.
enum { MAXENTRIES = 4096, HASHSLOTS = 9973, HASHSTEP = 2039 };
constexpr uint16_t NONE = 65535;
constexpr uint32_t FREE = 0xFFFFFFFF;

struct Table {
  uint32_t slot[HASHSLOTS];  // (prefix << 8 | character) << 12 | entry, or FREE
  // For each entry, the longer one met last after it (character << 16 |
  // entry), or FREE: runs and repeated rows find their way without probing.
  uint32_t recent[MAXENTRIES];
  int count;                 // entries made, the single indexes and two codes first
};

void clear_table(Table &t, int cs) {
  std::memset(t.slot, 0xFF, sizeof t.slot);
  std::memset(t.recent, 0xFF, sizeof t.recent);
  t.count = (1 << cs) + 2;
}

// First probe: (prefix XOR character x 256) mod the slots. With up to 32
// colours the value is already below the slot count.
inline unsigned first_slot(unsigned prefix, unsigned c) {
  unsigned h = prefix ^ (c << 8);
  return h < HASHSLOTS ? h : h % HASHSLOTS;
}

// The image descriptor, the coded pixels and the block terminator.
int compress(int left, int top, int width, int height, CVgifpixelfunc pixel, GifRowFunc rows) {
  if (encoder.file == nullptr) return GIF_WRITE;
  if (width < 0) width = encoder.width, left = 0;
  if (height < 0) height = encoder.height, top = 0;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (!encoder.colors.empty() && !put(encoder.colors.data(), encoder.colors.size()))
    return GIF_WRITE;
  uint8_t separator = 0x2C, flags = 0;
  if (!(put(&separator, 1) && put16(left) && put16(top) && put16(width) && put16(height) &&
        put(&flags, 1)))
    return GIF_WRITE;
  int cs = bits_for(encoder.ncolors);
  if (cs < 2) cs = 2;
  uint8_t size = uint8_t(cs);
  if (!put(&size, 1)) return GIF_WRITE;
  encoder.left = left, encoder.top = top, encoder.w = width, encoder.h = height;
  encoder.pixel = pixel;
  encoder.rows = rows;
  int r = CVlzwcompress(cs);
  if (r != GIF_OK) return r;
  uint8_t terminator = 0;
  return put(&terminator, 1) ? GIF_OK : GIF_WRITE;
}

}  // namespace

// -- the encoder's calls ---------------------------------------------------------

int CVgifcreate(const char *name, int width, int height, int ncolors, int resolution) {
  gif_discard();
  ncolors = ncolors > 0 ? 1 << bits_for(ncolors) : 0;
  encoder.ncolors = ncolors;
  encoder.resolution = resolution;
  encoder.width = width;
  encoder.height = height;
  // Any file the caller names, a device included: the capture hands it a
  // fresh temporary file of its own.
  encoder.file = std::fopen(name, "wb");
  if (encoder.file == nullptr) return GIF_CREATE;
  int bits = bits_for(ncolors);
  uint8_t flags = uint8_t((ncolors ? 0x80 | (bits - 1) : 0) | ((resolution - 1) & 7) << 4);
  uint8_t rest[3] = {flags, 0, 0};  // flags, background, aspect ratio
  if (!(put("GIF87a", 6) && put16(width) && put16(height) && put(rest, 3))) {
    gif_discard();
    return GIF_WRITE;
  }
  if (ncolors == 0) return GIF_OK;
  try {
    encoder.colors.assign(size_t(ncolors) * 3, 0);
  } catch (const std::bad_alloc &) {
    gif_discard();
    return GIF_MEMORY;
  }
  return GIF_OK;
}

// Components are on the scale 0 .. 2^resolution - 1; the file's is 0 .. 255.
void CVgifsetcolor(int index, int red, int green, int blue) {
  if (index < 0 || size_t(index) * 3 >= encoder.colors.size()) return;
  if (encoder.resolution < 1 || encoder.resolution > 16) return;
  int m = (1 << encoder.resolution) - 1;
  uint8_t *c = &encoder.colors[size_t(index) * 3];
  c[0] = uint8_t(red * 255 / m);
  c[1] = uint8_t(green * 255 / m);
  c[2] = uint8_t(blue * 255 / m);
}

int CVgifcompressimage(int left, int top, int width, int height, CVgifpixelfunc pixel) {
  return compress(left, top, width, height, pixel, nullptr);
}

int gif_compressrows(int left, int top, int width, int height, GifRowFunc rows) {
  return compress(left, top, width, height, nullptr, rows);
}

int CVgifclose(void) {
  if (encoder.file == nullptr) return GIF_WRITE;
  uint8_t trailer = 0x3B;
  bool ok = put(&trailer, 1);
  ok = std::fclose(encoder.file) == 0 && ok;  // closing writes what is still buffered
  encoder.file = nullptr;
  encoder.colors.clear();
  return ok ? GIF_OK : GIF_WRITE;
}

void gif_discard(void) {
  if (encoder.file != nullptr) std::fclose(encoder.file);
  encoder.file = nullptr;
  encoder.colors.clear();
}

// -- the coder ---------------------------------------------------------------------

int CVlzwcompress(int cs) {
  Packer p;
  packer_empty(p);
  p.failed = false;
  std::vector<uint8_t> row;
  Table *t = nullptr;
  try {
    row.resize(size_t(encoder.w > 0 ? encoder.w : 0));
    t = new Table;
  } catch (const std::bad_alloc &) {
    return GIF_MEMORY;
  }
  clear_table(*t, cs);
  const unsigned clear = 1u << cs, end = clear + 1;
  int width = cs + 1;
  unsigned limit = (1u << width) - 1;
  emit(p, clear, width);

  unsigned prefix = NONE;
  // Pixels row by row from the top, each row from the left. A row is
  // fetched before it is coded, so the fetching stays out of the coder's
  // chain of dependent lookups.
  for (int y = 0; y < encoder.h && !p.failed; y++) {
    if (encoder.rows != nullptr) {
      encoder.rows(encoder.left, encoder.top + y, encoder.w, row.data());
    } else {
      for (int x = 0; x < encoder.w; x++)
        row[size_t(x)] = uint8_t(encoder.pixel(encoder.left + x, encoder.top + y));
    }
    // A value above the colours would read as a control code.
    const unsigned mask = clear - 1;
    int x = 0;
    if (prefix == NONE && encoder.w > 0) prefix = row[size_t(x++)] & mask;
    for (; x < encoder.w; x++) {
      unsigned c = row[size_t(x)] & mask;
      uint32_t r = t->recent[prefix];
      if (r >> 16 == c) {
        prefix = r & 0xFFFF;
        continue;
      }
      uint32_t key = prefix << 8 | c;
      unsigned s = first_slot(prefix, c);
      uint32_t v;
      while ((v = t->slot[s]) != FREE && v >> 12 != key) {
        s += HASHSTEP;
        if (s >= HASHSLOTS) s -= HASHSLOTS;
      }
      if (v != FREE) {
        t->recent[prefix] = c << 16 | (v & 0xFFF);
        prefix = v & 0xFFF;
        continue;
      }
      emit(p, prefix, width);
      if (p.failed) break;  // no point reading the rest of the screen
      unsigned n = NONE;
      if (t->count < MAXENTRIES) {
        n = unsigned(t->count++);
        t->slot[s] = key << 12 | n;
        t->recent[prefix] = c << 16 | n;
      }
      if (n > limit) {
        if (++width > 12) {
          emit(p, clear, 12);
          clear_table(*t, cs);
          width = cs + 1;
        }
        limit = (1u << width) - 1;
      }
      prefix = c;
    }
  }
  if (prefix != NONE) emit(p, prefix, width);
  emit(p, end, width);
  bool ok = !p.failed && flush(p);
  delete t;
  return ok ? GIF_OK : GIF_WRITE;
}
