// glyphs.cpp — text in the two 12-pixel "Helvetica" fonts, regular and
// bold: metrics and drawing from glyphs rendered once by whichever source
// the build has (fonts.h).
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "cv.h"
#include "fonts.h"
#include "surface.h"

namespace {

enum { REGULAR_CODE = 10, BOLD_CODE = 15 };

// Fonts being loaded on a thread of their own, for fonts_open to take.
struct Preload {
  Font font[2];
  bool ok = false;
#ifndef __EMSCRIPTEN__
  std::thread thread;
  ~Preload() {  // a program that ends before it takes them waits for the thread
    if (thread.joinable()) thread.join();
  }
#endif
};

struct Fonts {
  Font font[2];  // 0 regular, 1 bold
  bool loaded;
  int code;      // code last passed to CVPsetfont
  int inuse;     // 0 regular, 1 bold
  std::unique_ptr<Preload> preload;
};

Fonts fonts = {{}, false, REGULAR_CODE, 0, nullptr};

[[noreturn]] void no_font(void) {
  CVerror(CV_FATAL,
          "No usable \"Helvetica\" or sans-serif font was found: install the package "
          "xfonts-75dpi (or fonts-liberation) and fontconfig.\n");
  std::exit(-1);  // a fatal error does not return
}

// The preloaded fonts once their thread has finished, if there are any.
bool take_preload(bool *ok) {
  if (!fonts.preload) return false;
  std::unique_ptr<Preload> p = std::move(fonts.preload);
#ifndef __EMSCRIPTEN__
  if (p->thread.joinable()) p->thread.join();
#endif
  *ok = p->ok;
  if (p->ok)
    for (int i = 0; i < 2; i++) fonts.font[i] = std::move(p->font[i]);
  return true;
}

void load_fonts(void) {
  bool ok;
  if (!take_preload(&ok)) {
    FontFace faces[2];
    ok = fonts_load(fonts.font, faces);
  }
  if (!ok) no_font();
  fonts.loaded = true;
}

const Font &in_use(void) {
  if (!fonts.loaded) load_fonts();
  return fonts.font[fonts.inuse];
}

const Glyph &glyph_of(const Font &f, unsigned char c) {
  return f.glyphs[(c >= FONT_FIRST && c <= FONT_LAST ? c : ' ') - FONT_FIRST];
}

}  // namespace

void fonts_open(void) {
  if (!fonts.loaded) load_fonts();
  fonts.code = REGULAR_CODE;
  fonts.inuse = 0;
}

// Nothing but files and the font libraries: the thread shares no state with
// the rest of the program until fonts_open takes what it made.
void fonts_preload(void) {
#ifndef __EMSCRIPTEN__
  if (fonts.loaded || fonts.preload) return;
  auto p = std::make_unique<Preload>();
  Preload *q = p.get();
  try {
    p->thread = std::thread([q] {
      FontFace faces[2];
      q->ok = fonts_load(q->font, faces);
    });
  } catch (const std::system_error &) {
    return;  // no thread to be had: fonts_open loads them itself
  }
  fonts.preload = std::move(p);
#endif
}

// Fonts still being loaded stay for the next fonts_open (or are waited for
// when the program ends).
void fonts_close(void) {
  fonts.font[0] = Font{};
  fonts.font[1] = Font{};
  fonts.loaded = false;
}

void CVPsetfont(int f) {
  fonts.code = f;
  if (f == REGULAR_CODE) fonts.inuse = 0;
  if (f == BOLD_CODE) fonts.inuse = 1;
}

int CVPgetfont(void) { return fonts.code; }

int CVPfontascent(void) {
  in_use();
  return fonts.font[fonts.code == REGULAR_CODE ? 0 : 1].ascent;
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
    pen += g.advance;
    // The part of the glyph inside the clip, found once for the glyph.
    long x0 = std::max<long>(gx, c.x0), x1 = std::min<long>(gx + g.w, c.x1);
    long y0 = std::max<long>(gy, c.y0), y1 = std::min<long>(gy + g.h, c.y1);
    if (x0 >= x1 || y0 >= y1) continue;
    for (long py = y0; py < y1; py++) {
      const uint8_t *ink = g.bits.data() + size_t(py - gy) * g.w;
      uint8_t *row = pix + py * SURFACE_W;
      for (long px = x0; px < x1; px++)
        if (ink[px - gx]) row[px] = color;
    }
    surface_mark_dirty(int(x0), int(y0), int(x1), int(y1));
  }
}
