// picture.cpp — run-length raster pictures: reading, and decoding every row
// once as it is read, so that drawing and pointing copy plain values.
//
// The file is not trusted: every row's byte range is checked against the
// data read, and a row is decoded only within its own range, so a damaged
// map yields 65535 where it cannot be decoded, never a read out of bounds.
#include <algorithm>
#include <cstring>
#include <new>

#include "cv.h"

namespace {
constexpr uint32_t run_tag = 0x004E5552;  // "RUN" in the low three bytes
constexpr uint16_t no_value = 65535;

int record_size(uint8_t type) {
  switch (type) {
    case 0x84: return 1;
    case 0x88: return 2;
    case 0x8C: return 2;
    case 0x90: return 3;
    default: return 0;
  }
}

bool read_u16(FILE *f, uint16_t *v) {
  uint8_t b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

struct Run {
  int count;
  uint16_t value;
};

// One run record of the picture's type; p holds at least recsize bytes.
Run decode_run(uint8_t type, const uint8_t *p) {
  switch (type) {
    case 0x84: return {(p[0] >> 4) ? (p[0] >> 4) : 16, static_cast<uint16_t>(p[0] & 0x0F)};
    case 0x88: return {p[0] ? p[0] : 256, p[1]};
    case 0x8C: {
      int word = p[0] | p[1] << 8;
      return {(word >> 12) ? (word >> 12) : 16, static_cast<uint16_t>(word & 0x0FFF)};
    }
    default: return {p[0] ? p[0] : 256, static_cast<uint16_t>(p[1] | p[2] << 8)};
  }
}

// Walks the runs of one row, never past the row's last whole record.
struct RowReader {
  uint8_t type;
  int recsize;
  const uint8_t *pos;
  const uint8_t *end;
  bool next(Run *run) {
    if (end - pos < recsize) return false;
    *run = decode_run(type, pos);
    pos += recsize;
    return true;
  }
};

// The values of one row: as many as its runs cover, never more than cols.
// With out null only counts them.
long decode_row(const CVpicture &pic, long start, long end, uint16_t *out) {
  RowReader row{static_cast<uint8_t>(pic.tag >> 24), pic.recsize, pic.data + start, pic.data + end};
  long done = 0;
  Run run{0, 0};
  while (done < pic.cols && row.next(&run)) {
    long n = std::min<long>(run.count, pic.cols - done);
    if (out) std::fill_n(out + done, n, run.value);
    done += n;
  }
  return done;
}

// Two passes over the runs: the size of every row first, so the values are
// held in one buffer of exactly their number. A damaged file's rows may
// cover fewer than cols values; what they leave out reads as 65535.
bool decode_rows(CVpicture *pic) {
  try {
    pic->rowstart.assign(size_t(pic->rows) + 1, 0);
    long start = 0;
    for (int y = 0; y < pic->rows; y++) {
      long end = start + pic->rowlen[y + 1];
      pic->rowstart[size_t(y) + 1] = pic->rowstart[size_t(y)] + uint32_t(decode_row(*pic, start, end, nullptr));
      start = end;
    }
    pic->pixels.assign(pic->rowstart.back(), no_value);
  } catch (const std::bad_alloc &) {
    pic->pixels.clear();
    pic->rowstart.clear();
    return false;
  }
  long start = 0;
  for (int y = 0; y < pic->rows; y++) {
    long end = start + pic->rowlen[y + 1];
    decode_row(*pic, start, end, pic->pixels.data() + pic->rowstart[size_t(y)]);
    start = end;
  }
  return true;
}
}  // namespace

int CVreadpicture(FILE *f, CVpicture *pic, void *buffer) {
  if (f == nullptr || pic == nullptr || buffer == nullptr) return 0;
  // The row table is read in place as 16-bit entries.
  if (reinterpret_cast<uintptr_t>(buffer) % alignof(uint16_t) != 0) return 0;
  long size = CVfilesize(f);
  std::rewind(f);
  uint8_t tagbytes[4];
  if (std::fread(tagbytes, 1, 4, f) != 4) return 0;
  uint32_t tag = tagbytes[0] | tagbytes[1] << 8 | tagbytes[2] << 16 |
                 static_cast<uint32_t>(tagbytes[3]) << 24;
  if ((tag & 0x00FFFFFF) != run_tag || record_size(tagbytes[3]) == 0) return 0;
  uint16_t rows, cols;
  if (!read_u16(f, &rows) || !read_u16(f, &cols)) return 0;
  long body = size - 8;
  long table = 2L * (rows + 1);
  if (body < table) return 0;  // the row table itself is cut off
  auto *bytes = static_cast<uint8_t *>(buffer);
  if (static_cast<long>(std::fread(bytes, 1, body, f)) != body) return 0;
  auto *rowlen = static_cast<uint16_t *>(buffer);
  long total = 0;
  rowlen[0] = 0;  // overlays the unused header word
  for (long k = 1; k <= rows; k++) {
    rowlen[k] = static_cast<uint16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
    total += rowlen[k];
  }
  // Rows claiming more bytes than were read cannot be decoded.
  if (total > body - table) return 0;
  pic->tag = tag;
  pic->recsize = record_size(tagbytes[3]);
  pic->rows = rows;
  pic->cols = cols;
  pic->rowlen = rowlen;
  pic->data = bytes + table;
  pic->datalen = body - table;
  return decode_rows(pic) ? 1 : 0;
}

const uint16_t *CVpicturerowdata(const CVpicture *pic, int y, int *n) {
  *n = 0;
  if (pic == nullptr || y < 0 || y >= pic->rows || pic->rowstart.size() != size_t(pic->rows) + 1)
    return nullptr;
  *n = int(pic->rowstart[size_t(y) + 1] - pic->rowstart[size_t(y)]);
  return pic->pixels.data() + pic->rowstart[size_t(y)];
}

void CVgetpicturerow(const CVpicture *pic, int x, int y, uint16_t *out, int n) {
  if (out == nullptr || n <= 0) return;
  int done = 0, len = 0;
  const uint16_t *row = CVpicturerowdata(pic, y, &len);
  if (row != nullptr && x >= 0 && x < len) {
    done = std::min(n, len - x);
    std::memcpy(out, row + x, size_t(done) * sizeof *out);
  }
  std::fill(out + done, out + n, no_value);
}
