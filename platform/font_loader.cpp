// font_loader.cpp — the desktop's fonts: fontconfig finds "Helvetica" and
// FreeType renders it once, monochrome (an indexed surface cannot blend).
// The X11 bitmap Helvetica is preferred; fontconfig hides bitmap fonts by
// default, so our own configuration accepts that one family and lets
// everything else fall back to a scalable sans.
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include "fonts.h"

namespace {

// A 12-pixel font: 12 pixels per em, ascent 11 and descent 3 in the bitmap
// Helvetica, which reads far better than its 10-pixel strike.
enum { PIXELS = 12 };

const char *const accept_bitmap_helvetica =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<selectfont><acceptfont><pattern>"
    "<patelt name=\"family\"><string>Helvetica</string></patelt>"
    "<patelt name=\"scalable\"><bool>false</bool></patelt>"
    "</pattern></acceptfont></selectfont></fontconfig>";

// File and face index of the best font fontconfig offers for family/weight.
bool find_font(FcConfig *cfg, const char *family, bool bold, std::string *file, int *index) {
  FcPattern *pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddDouble(pat, FC_PIXEL_SIZE, PIXELS);
  FcConfigSubstitute(cfg, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern *match = FcFontMatch(cfg, pat, &result);
  FcPatternDestroy(pat);
  bool ok = false;
  FcChar8 *path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    *file = reinterpret_cast<const char *>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    ok = true;
  }
  if (match) FcPatternDestroy(match);
  return ok;
}

// Sizes a face to 12 pixels: a bitmap face by its strike, a scalable face by
// its em. The ascent is the face's own, as drawn.
bool size_face(FT_Face face, int *ascent) {
  if (!FT_IS_SCALABLE(face)) {
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0)) return false;
  } else if (FT_Set_Pixel_Sizes(face, 0, PIXELS)) {
    return false;
  }
  *ascent = int((face->size->metrics.ascender + 63) >> 6);
  return true;
}

bool render_glyphs(FT_Face face, Font *font) {
  for (int c = FONT_FIRST; c <= FONT_LAST; c++) {
    Glyph &g = font->glyphs[c - FONT_FIRST];
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
      return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;
    g.w = int(bm.width);
    g.h = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.bits.assign(size_t(g.w) * size_t(g.h), 0);
    for (int y = 0; y < g.h; y++) {
      const unsigned char *row = bm.buffer + y * bm.pitch;
      for (int x = 0; x < g.w; x++) {
        bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                       : row[x] >= 128;
        g.bits[size_t(y) * g.w + x] = ink;
      }
    }
  }
  return true;
}

bool load_font(FT_Library lib, const std::string &file, int index, Font *font, FontFace *face) {
  FT_Face ft;
  if (FT_New_Face(lib, file.c_str(), index, &ft)) return false;
  bool ok = size_face(ft, &font->ascent) && render_glyphs(ft, font);
  *face = {file, ft->family_name ? ft->family_name : "", ft->style_name ? ft->style_name : "",
           FT_IS_SCALABLE(ft) != 0};
  FT_Done_Face(ft);
  return ok;
}

bool load_both(FcConfig *cfg, FT_Library lib, Font fonts[2], FontFace faces[2]) {
  for (int bold = 1; bold >= 0; bold--) {  // bold first, then regular
    bool ok = false;
    for (const char *family : {"Helvetica", "sans-serif"}) {
      std::string file;
      int index = 0;
      ok = find_font(cfg, family, bold, &file, &index) &&
           load_font(lib, file, index, &fonts[bold], &faces[bold]);
      if (ok) break;
    }
    if (!ok) return false;
  }
  return true;
}

// Only the folders where the bitmap fonts are installed (Debian's, then the
// older X11 one), with the system's font caches: reading the whole system
// configuration costs more than the rest of the start-up together.
const char *const bitmap_folders =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<dir>/usr/share/fonts/X11/75dpi</dir><dir>/usr/share/X11/fonts/75dpi</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

// A configuration with the bitmap Helvetica accepted; null if it has none.
FcConfig *make_config(bool whole_system) {
  FcConfig *cfg = whole_system ? FcInitLoadConfig() : FcConfigCreate();
  if (!cfg) return nullptr;
  if (!whole_system)
    FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8 *>(bitmap_folders), FcFalse);
  FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8 *>(accept_bitmap_helvetica),
                                 FcFalse);
  FcConfigBuildFonts(cfg);
  return cfg;
}

bool has_bitmap_helvetica(FcConfig *cfg) {
  FcPattern *pat = FcNameParse(reinterpret_cast<const FcChar8 *>("Helvetica:scalable=false"));
  FcObjectSet *os = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet *set = pat && os ? FcFontList(cfg, pat, os) : nullptr;
  bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  if (os) FcObjectSetDestroy(os);
  if (pat) FcPatternDestroy(pat);
  return found;
}

}  // namespace

bool fonts_load(Font fonts[2], FontFace faces[2]) {
  FT_Library lib = nullptr;
  bool ok = !FT_Init_FreeType(&lib);
  if (ok) {
    // The bitmap folders alone when they hold the font; the whole system's
    // fonts, with its fallbacks, otherwise or when a configuration is named.
    bool named = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH");
    FcConfig *cfg = named ? nullptr : make_config(false);
    if (cfg && !has_bitmap_helvetica(cfg)) {
      FcConfigDestroy(cfg);
      cfg = nullptr;
    }
    if (!cfg) cfg = make_config(true);
    ok = cfg && load_both(cfg, lib, fonts, faces);
    if (cfg) FcConfigDestroy(cfg);
  }
  if (lib) FT_Done_FreeType(lib);
  return ok;
}
