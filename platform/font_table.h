// font_table.h — the fonts baked into the program for builds without
// FreeType. font_table.cpp is written by tools/bake_font_table.
#pragma once

#include "fonts.h"

struct BakedGlyph {
  int w, h, left, top, advance;
  const char *rows;  // h rows of hex digits, the leftmost pixel in the top bit
};

struct BakedFont {
  const char *style;
  int ascent;
  BakedGlyph glyphs[FONT_GLYPHS];  // 0x20 to 0x7E
};

extern const BakedFont font_table[2];  // regular, bold
