// fonts.h — the two 12-pixel fonts as the glyph drawing holds them, and the
// one call that supplies them: the FreeType loader on the desktop
// (font_loader.cpp), the table baked from the same fonts in the browser
// (font_baked.cpp), so that both draw the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { FONT_FIRST = 0x20, FONT_LAST = 0x7E, FONT_GLYPHS = FONT_LAST - FONT_FIRST + 1 };

struct Glyph {
  int w, h, left, top, advance;  // top: rows above the baseline
  std::vector<uint8_t> bits;     // w * h, 1 where ink
};

struct Font {
  Glyph glyphs[FONT_GLYPHS];
  int ascent;
};

// Where a font came from, so that tools can tell the bitmap Helvetica from
// a fallback.
struct FontFace {
  std::string file, family, style;
  bool scalable;
};

// Fills fonts[0] (regular) and fonts[1] (bold) and says where each came
// from; false when either cannot be had.
bool fonts_load(Font fonts[2], FontFace faces[2]);
