// states_map.cpp — painting the states map: each row of the decoded picture
// in the colours of its codes, with a border line where regions meet, worked
// out eight pixels at a time.
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "app.h"

namespace {

// Eight pixels' bytes are kept in a 64-bit word, lane 0 lowest.
static_assert(std::endian::native == std::endian::little, "pixel lanes are laid out little-endian");

constexpr uint16_t LAST_STATE = 56;  // codes 1 to 56 are states
constexpr int LANES = 8;
using Codes = uint16_t __attribute__((vector_size(2 * LANES)));
using Mask = int16_t __attribute__((vector_size(2 * LANES)));  // all bits set where true
using Line = int8_t __attribute__((vector_size(LANES)));

Codes load(const uint16_t *p) {
  Codes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Codes splat(uint16_t v) { return Codes{} + v; }
uint64_t halves_and(Mask m) {
  uint64_t half[2];
  std::memcpy(half, &m, sizeof half);
  return half[0] & half[1];
}
uint64_t halves_or(Mask m) {
  uint64_t half[2];
  std::memcpy(half, &m, sizeof half);
  return half[0] | half[1];
}
// The mask as eight bytes of all bits set or none, in a register.
uint64_t bytes_of(Mask m) {
  Line b = __builtin_convertvector(m, Line);
  uint64_t out;
  std::memcpy(&out, &b, sizeof out);
  return out;
}
uint64_t splat_byte(uint8_t c) { return c * 0x0101010101010101ull; }
Mask states(Codes v) { return (v - 1) < splat(LAST_STATE); }  // 0 wraps round to 65535
bool is_state(uint16_t v) { return v >= 1 && v <= LAST_STATE; }

uint8_t colour_of(const uint8_t *colours, uint16_t v) {
  return colours[v < COLOUR_TABLE - 1 ? v : COLOUR_TABLE - 1];
}

// A state pixel is a border where it differs from the pixel above or the one
// to its left and one of those is a state; never in row or column 0 (prev
// null for row 0, k 0).
uint8_t pixel(const uint16_t *cur, const uint16_t *prev, int k, uint8_t border, const uint8_t *colours) {
  uint16_t v = cur[k];
  if (prev && k >= 1 && is_state(v)) {
    uint16_t above = prev[k], left = cur[k - 1];
    if ((v != above || v != left) && (is_state(above) || is_state(left))) return border;
  }
  return colour_of(colours, v);
}

// The rule above for eight pixels at once. Most eight continue the code on
// their left and match the row above: their colour is that of the pixel on
// their left, and they hold no border. Bytes are laid out little-endian,
// lane 0 lowest.
void paint_row(const uint16_t *cur, const uint16_t *prev, int w, uint8_t border,
               const uint8_t *colours, uint8_t *line) {
  line[0] = pixel(cur, prev, 0, border, colours);
  uint64_t colour = splat_byte(line[0]);  // of the pixel left of the eight
  const uint16_t *above_row = prev ? prev : cur;  // row 0: as if the row above matched
  int k = 1;
  for (; k + LANES <= w; k += LANES) {
    Codes v = load(cur + k), left = load(cur + k - 1), above = load(above_row + k);
    Mask same = v == left, differ = (v != above) | ~same;
    uint64_t out = colour;
    if (halves_or(differ)) {
      // A run boundary brings at most the code on the left and the last one.
      Mask is_last = v == splat(cur[k + LANES - 1]), is_left = v == splat(cur[k - 1]);
      uint64_t last_colour = splat_byte(colour_of(colours, cur[k + LANES - 1]));
      if (halves_and(is_last | is_left) == ~uint64_t(0)) {
        uint64_t pick = bytes_of(is_last);
        out = (last_colour & pick) | (colour & ~pick);
      } else {
        out = 0;
        for (int i = 0; i < LANES; i++) out |= uint64_t(colour_of(colours, cur[k + i])) << (8 * i);
      }
      colour = last_colour;
      if (prev) {
        uint64_t edge = bytes_of(states(v) & (states(above) | states(left)) & differ);
        out = (out & ~edge) | (splat_byte(border) & edge);
      }
    }
    std::memcpy(line + k, &out, LANES);
  }
  for (; k < w; k++) line[k] = pixel(cur, prev, k, border, colours);
}

// Row r's first w codes: the decoded row itself when it holds them, else a
// copy padded with 65535.
const uint16_t *row_codes(const CVpicture *pic, int r, int w, uint16_t *spare) {
  int n = 0;
  const uint16_t *row = CVpicturerowdata(pic, r, &n);
  if (row && n >= w) return row;
  CVgetpicturerow(pic, 0, r, spare, w);
  return spare;
}

}  // namespace

void draw_states_map(const CVpicture *pic, int x, int y, int w, int h, uint8_t border,
                     const uint8_t colours[COLOUR_TABLE]) {
  if (w <= 0 || h <= 0) return;
  std::unique_ptr<uint16_t[]> a(new (std::nothrow) uint16_t[size_t(w)]);
  std::unique_ptr<uint16_t[]> b(new (std::nothrow) uint16_t[size_t(w)]);
  std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[size_t(w)]);
  if (!a || !b || !line) return;
  uint16_t *spare = a.get(), *other = b.get();
  const uint16_t *previous = nullptr;
  for (int r = 0; r < h; r++) {
    const uint16_t *current = row_codes(pic, r, w, spare);
    if (current == spare) std::swap(spare, other);  // the copy is the next row's previous
    paint_row(current, previous, w, border, colours, line.get());
    CVwputrow(x, y + r, line.get(), w);
    previous = current;
  }
  // The leader line and box of the small states' callout.
  CVPsetcolor(CVcolorbyname("black"));
  CVwline(x + 370, y + 109, x + 393, (2 * y + 225) / 2);
  CVwline(x + 393, y + 105, x + 393, y + 120);
  CVwline(x + 393, y + 105, x + 413, y + 105);
  CVwline(x + 413, y + 105, x + 413, y + 120);
  CVwline(x + 393, y + 120, x + 413, y + 120);
}
