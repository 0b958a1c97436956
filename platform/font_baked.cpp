// font_baked.cpp — the fonts for builds without FreeType, decoded once from
// the table baked from the desktop's bitmap Helvetica.
#include "font_table.h"

namespace {

int hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

Glyph decode(const BakedGlyph &b) {
  Glyph g{b.w, b.h, b.left, b.top, b.advance, std::vector<uint8_t>(size_t(b.w) * size_t(b.h), 0)};
  int digits = (b.w + 7) / 8 * 2;  // whole bytes per row
  const char *row = b.rows;
  for (int y = 0; y < b.h; y++, row += digits)
    for (int x = 0; x < b.w; x++)
      g.bits[size_t(y) * b.w + x] = (hex(row[x / 4]) >> (3 - x % 4)) & 1;
  return g;
}

}  // namespace

bool fonts_load(Font fonts[2], FontFace faces[2]) {
  for (int i = 0; i < 2; i++) {
    fonts[i].ascent = font_table[i].ascent;
    for (int c = 0; c < FONT_GLYPHS; c++) fonts[i].glyphs[c] = decode(font_table[i].glyphs[c]);
    faces[i] = {"", "Helvetica", font_table[i].style, false};
  }
  return true;
}
