// font_table_source.cpp — writes the baked font table: every glyph's box and
// its rows in hex, as the fonts' own bitmap format keeps them, under the
// copyright and permission notice that the fonts' licence asks for.
#include "font_table_source.h"

#include <cstdio>

namespace {

const char *const notice =
    "// The glyphs are those of the X11 75-dpi bitmap Helvetica (helvR12 and\n"
    "// helvB12 of font-adobe-75dpi, packaged in Debian as xfonts-75dpi):\n"
    "//\n"
    "//   Copyright 1984-1989, 1994 Adobe Systems Incorporated.\n"
    "//   Copyright 1988, 1994 Digital Equipment Corporation.\n"
    "//\n"
    "//   Adobe is a trademark of Adobe Systems Incorporated which may be\n"
    "//   registered in certain jurisdictions.\n"
    "//   Permission to use these trademarks is hereby granted only in\n"
    "//   association with the images described in this file.\n"
    "//\n"
    "//   Permission to use, copy, modify, distribute and sell this software\n"
    "//   and its documentation for any purpose and without fee is hereby\n"
    "//   granted, provided that the above copyright notices appear in all\n"
    "//   copies and that both those copyright notices and this permission\n"
    "//   notice appear in supporting documentation, and that the names of\n"
    "//   Adobe Systems and Digital Equipment Corporation not be used in\n"
    "//   advertising or publicity pertaining to distribution of the software\n"
    "//   without specific, written prior permission.  Adobe Systems and\n"
    "//   Digital Equipment Corporation make no representations about the\n"
    "//   suitability of this software for any purpose.  It is provided \"as\n"
    "//   is\" without express or implied warranty.\n";

std::string rows_hex(const Glyph &g) {
  std::string s;
  char byte[3];
  for (int y = 0; y < g.h; y++)
    for (int x0 = 0; x0 < g.w; x0 += 8) {
      unsigned v = 0;
      for (int x = x0; x < x0 + 8; x++)
        v = (v << 1) | (x < g.w && g.bits[size_t(y) * g.w + x] ? 1u : 0u);
      std::snprintf(byte, sizeof byte, "%02X", v);
      s += byte;
    }
  return s;
}

// A backslash closing a line comment would continue it onto the next line.
std::string name_of(int c) { return c == '\\' ? "backslash" : std::string("'") + char(c) + "'"; }

std::string font_source(const Font &f, const FontFace &face) {
  std::string s = "    {\"" + face.style + "\", " + std::to_string(f.ascent) + ",\n     {\n";
  for (int c = FONT_FIRST; c <= FONT_LAST; c++) {
    const Glyph &g = f.glyphs[c - FONT_FIRST];
    char box[64];
    std::snprintf(box, sizeof box, "{%d, %d, %d, %d, %d, \"", g.w, g.h, g.left, g.top, g.advance);
    s += "         " + std::string(box) + rows_hex(g) + "\"},  // " + name_of(c) + "\n";
  }
  return s + "     }},\n";
}

}  // namespace

bool is_bitmap_helvetica(const FontFace &face, bool bold) {
  std::string file = face.file.substr(face.file.rfind('/') + 1);
  return face.family == "Helvetica" && !face.scalable && face.style == (bold ? "Bold" : "Regular") &&
         file.rfind(bold ? "helvB12" : "helvR12", 0) == 0;
}

std::string font_table_source(const Font fonts[2], const FontFace faces[2]) {
  std::string s =
      "// font_table.cpp — the two 12-pixel fonts for builds without FreeType.\n"
      "// Written by tools/font_table/bake_font_table through the desktop's font\n"
      "// loader; bake it again rather than editing it (docs/fonts.md).\n"
      "//\n";
  s += notice;
  s += "#include \"font_table.h\"\n\nconst BakedFont font_table[2] = {\n";
  for (int i = 0; i < 2; i++) s += font_source(fonts[i], faces[i]);
  return s + "};\n";
}
