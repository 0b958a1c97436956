// fonts.cpp — the two 12-pixel "Helvetica" fonts, regular and bold. Glyphs
// are rendered once, monochrome (an indexed surface cannot blend), and drawn
// from the cache. The X11 bitmap Helvetica is preferred;
// fontconfig hides bitmap fonts by default, so our own configuration accepts
// that one family and lets everything else fall back to a scalable sans.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cv.h"
#include "surface.h"

namespace {

// A 12-pixel font: 12 pixels per em, ascent 11 and descent 3 in the bitmap
// Helvetica, which reads far better than its 10-pixel strike.
enum { PIXELS = 12, FIRST = 0x20, LAST = 0x7E, REGULAR_CODE = 10, BOLD_CODE = 15 };

struct Glyph {
  int w, h, left, top, advance;  // top: rows above the baseline
  std::vector<uint8_t> bits;     // w * h, 1 where ink
};

struct Font {
  Glyph glyphs[LAST - FIRST + 1];
  int ascent;
};

struct Fonts {
  Font font[2];  // 0 regular, 1 bold
  bool loaded;
  int code;      // code last passed to CVPsetfont
  int inuse;     // 0 regular, 1 bold
};

Fonts F = {{}, false, REGULAR_CODE, 0};

const char *const accept_bitmap_helvetica =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
    "<selectfont><acceptfont><pattern>"
    "<patelt name=\"family\"><string>Helvetica</string></patelt>"
    "<patelt name=\"scalable\"><bool>false</bool></patelt>"
    "</pattern></acceptfont></selectfont></fontconfig>";

[[noreturn]] void no_font(void) {
  CVerror(-1,
          "No usable \"Helvetica\" or sans-serif font was found: install the package "
          "xfonts-75dpi (or fonts-liberation) and fontconfig.\n");
  std::exit(-1);  // a fatal error does not return
}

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
  for (int c = FIRST; c <= LAST; c++) {
    Glyph &g = font->glyphs[c - FIRST];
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

bool load_font(FT_Library lib, const std::string &file, int index, Font *font) {
  FT_Face face;
  if (FT_New_Face(lib, file.c_str(), index, &face)) return false;
  bool ok = size_face(face, &font->ascent) && render_glyphs(face, font);
  FT_Done_Face(face);
  return ok;
}

bool load_both(FcConfig *cfg, FT_Library lib) {
  for (int bold = 1; bold >= 0; bold--) {  // bold first, then regular
    bool ok = false;
    for (const char *family : {"Helvetica", "sans-serif"}) {
      std::string file;
      int index = 0;
      ok = find_font(cfg, family, bold, &file, &index) && load_font(lib, file, index, &F.font[bold]);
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

void load_fonts(void) {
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
    ok = cfg && load_both(cfg, lib);
    if (cfg) FcConfigDestroy(cfg);
  }
  if (lib) FT_Done_FreeType(lib);
  if (!ok) no_font();
  F.loaded = true;
}

const Font &in_use(void) {
  if (!F.loaded) load_fonts();
  return F.font[F.inuse];
}

const Glyph &glyph_of(const Font &f, unsigned char c) {
  return f.glyphs[(c >= FIRST && c <= LAST ? c : ' ') - FIRST];
}

}  // namespace

void fonts_open(void) {
  if (!F.loaded) load_fonts();
  F.code = REGULAR_CODE;
  F.inuse = 0;
}

void fonts_close(void) {
  F.font[0] = Font{};
  F.font[1] = Font{};
  F.loaded = false;
}

void CVPsetfont(int f) {
  F.code = f;
  if (f == REGULAR_CODE) F.inuse = 0;
  if (f == BOLD_CODE) F.inuse = 1;
}

int CVPgetfont(void) { return F.code; }

int CVPfontascent(void) {
  in_use();
  return F.font[F.code == REGULAR_CODE ? 0 : 1].ascent;
}

int CVPtextwidth(const char *s) {
  const Font &f = in_use();
  int w = 0;
  for (; s && *s; s++) w += glyph_of(f, static_cast<unsigned char>(*s)).advance;
  return w;
}

void CVPtext(int x, int y, const char *s) {
  const Font &f = in_use();
  // The cell's top sits at y minus the ascent of the font the code names.
  int baseline = y - CVPfontascent() + f.ascent;
  uint8_t *pix = surface_pixels();
  SurfaceRect c = surface_clip();
  uint8_t color = uint8_t(surface_color());
  long pen = x;
  for (; s && *s; s++) {
    const Glyph &g = glyph_of(f, static_cast<unsigned char>(*s));
    long gx = pen + g.left, gy = long(baseline) - g.top;
    for (int j = 0; j < g.h; j++) {
      long py = gy + j;
      if (py < c.y0 || py >= c.y1) continue;
      for (int i = 0; i < g.w; i++) {
        long px = gx + i;
        if (px < c.x0 || px >= c.x1 || !g.bits[size_t(j) * g.w + i]) continue;
        pix[py * SURFACE_W + px] = color;
      }
    }
    long x0 = std::max<long>(gx, c.x0), x1 = std::min<long>(gx + g.w, c.x1);
    long y0 = std::max<long>(gy, c.y0), y1 = std::min<long>(gy + g.h, c.y1);
    if (x0 < x1 && y0 < y1) surface_mark_dirty(int(x0), int(y0), int(x1), int(y1));
    pen += g.advance;
  }
}
