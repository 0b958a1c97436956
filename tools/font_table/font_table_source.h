// font_table_source.h — turning the fonts the desktop loads into the C++
// table that builds without FreeType draw from (platform/font_table.cpp).
#pragma once

#include <string>

#include "fonts.h"

// True for the X11 75-dpi bitmap Helvetica in the weight asked for (its
// 12-pixel files helvR12 and helvB12): the one face the table may be baked
// from.
bool is_bitmap_helvetica(const FontFace &face, bool bold);

// The whole text of font_table.cpp for these fonts (0 regular, 1 bold).
std::string font_table_source(const Font fonts[2], const FontFace faces[2]);
