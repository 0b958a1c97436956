// eps.cpp — the screen as Encapsulated PostScript for a letter page in
// landscape: hexadecimal grey values for `image`, or red, green and blue for
// `colorimage`, with a stand-in for printers that lack it.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <stdio_ext.h>

#include "capture.h"
#include "cv.h"
#include "runtime.h"

namespace {

// The preamble, in the pieces the two variants share.
const char HEAD[] = R"eps(%!PS-Adobe-2.0 EPSF-2.0
%%Creator: Corvana Interface Library -- Project Corvana
%%BoundingBox: 66 76 546 716
%%Pages: 1
%%DocumentFonts:
%%EndComments
%%EndProlog

%%Page: 1 1

% remember original state
/origstate save def

% build a temporary dictionary
20 dict begin

% define string to hold a scanline's worth of data
)eps";
const char MIDDLE[] = R"eps(
% print in landscape mode
90 rotate 0 -612 translate

% lower left corner
76 66 translate

% size of image (on paper, in 1/72inch coords)
640.00800 480.02400 scale

)eps";
// Colour only: a `colorimage` that prints grey where there is none.
const char FALLBACK[] = R"eps(% define 'colorimage' if it isn't defined
/colorimage where   % do we know about 'colorimage'?
  { pop }           % yes: pop off the 'dict' returned
  {                 % no:  define one
    /colortogray {  % define an RGB->I function
      /rgbdata exch store    % call input 'rgbdata'
      rgbdata length 3 idiv
      /npixls exch store
      /rgbindx 0 store
      /grays npixls string store  % str to hold the result
      0 1 npixls 1 sub {
        grays exch
        rgbdata rgbindx       get 20 mul    % Red
        rgbdata rgbindx 1 add get 32 mul    % Green
        rgbdata rgbindx 2 add get 12 mul    % Blue
        add add 64 idiv        % I = .5G + .31R + .18B
        put
        /rgbindx rgbindx 3 add store
      } for
      grays
    } bind def

    % Utility procedure for colorimage operator.
    % This procedure takes two procedures off the
    % stack and merges them into a single procedure.
    /mergeprocs { % def
      dup length
      3 -1 roll
      dup
      length
      dup
      5 1 roll
      3 -1 roll
      add
      array cvx
      dup
      3 -1 roll
      0 exch
      putinterval
      dup
      4 2 roll
      putinterval
    } bind def

    /colorimage { % def
      pop pop     % remove 'false 3' operands
      {colortogray} mergeprocs
      image
    } bind def
  } ifelse          % end of 'false' case



)eps";
const char TAIL[] = R"eps(640 480 8                       % dimensions of data
[640 0 0 -480 0 480]            % mapping matrix
{currentfile pix readhexstring pop}
)eps";
const char POSTAMBLE[] =
    "showpage\n\n% stop using temporary dictionary\nend\n\n% restore original state\n"
    "origstate restore\n\n%%Trailer\n";

bool put_text(FILE *f, const char *s) { return capture_put(f, s, std::strlen(s)); }

bool write_preamble(FILE *f, bool color) {
  return put_text(f, HEAD) &&
         put_text(f, color ? "/pix 1920 string def\n" : "/pix 640 string def\n") &&
         put_text(f, MIDDLE) && (!color || put_text(f, FALLBACK)) && put_text(f, TAIL) &&
         put_text(f, color ? "false 3 colorimage\n\n" : "image\n\n");
}

// The text of every index, made once: six hexadecimal digits of red, green
// and blue, or two of the grey value.
struct PixelText {
  char text[256][7];
  int len;
};

void hex(char *out, int v) {
  static const char digits[] = "0123456789abcdef";
  out[0] = digits[(v >> 4) & 15];
  out[1] = digits[v & 15];
}

void make_texts(PixelText &t, bool color) {
  t.len = color ? 6 : 2;
  for (int v = 0; v < 256; v++) {
    int r = capture_component(PaletteRGB[v][0]) * 4;
    int g = capture_component(PaletteRGB[v][1]) * 4;
    int b = capture_component(PaletteRGB[v][2]) * 4;
    if (color) {
      hex(t.text[v], r);
      hex(t.text[v] + 2, g);
      hex(t.text[v] + 4, b);
    } else {
      hex(t.text[v], int(r * 0.31 + g * 0.5 + b * 0.18));  // at most 249
    }
  }
}

// One row's text: each pixel's digits, a line feed whenever the counter
// (3 a pixel in colour, 1 in grey) reaches a multiple of 33, and one at the
// row's end. Both steps divide 33, so that is after every 33 / step pixels.
// Returns the bytes made; out holds row_text_size of them.
template <int LEN>
size_t row_text_of(const PixelText &t, int step, const uint8_t *row, char *out) {
  char *p = out;
  const int per_line = 33 / step;
  for (int x = 0; x < 640;) {
    const int end = x + per_line < 640 ? x + per_line : 640;
    for (; x < end; x++, p += LEN) std::memcpy(p, t.text[row[x]], LEN);
    if (x % per_line == 0) *p++ = '\n';
  }
  *p++ = '\n';
  return size_t(p - out);
}

size_t row_text(const PixelText &t, int step, const uint8_t *row, char *out) {
  return t.len == 6 ? row_text_of<6>(t, step, row, out) : row_text_of<2>(t, step, row, out);
}

size_t row_text_size(const PixelText &t, int step) {
  uint8_t zeros[640] = {};
  char row[640 * 7 + 640 / 11 + 2];
  return row_text(t, step, zeros, row);
}

enum Written { WRITTEN, PIXEL_FAILED, NEWLINE_FAILED };

Written failed_at(const char *text, size_t at) { return text[at] == '\n' ? NEWLINE_FAILED : PIXEL_FAILED; }

// A buffered stream takes the text in one write and tells how far it got. A
// stream without a buffer is handed each line's digits and each line feed
// as writes of their own, so that a failure falls on the piece that met it.
Written put_pixel_text(FILE *f, const char *text, size_t n) {
  if (__fbufsize(f) > 1) {
    size_t done = std::fwrite(text, 1, n, f);
    return done == n ? WRITTEN : failed_at(text, done);
  }
  for (size_t p = 0; p < n;) {
    const char *end = text[p] == '\n' ? text + p + 1 : static_cast<const char *>(std::memchr(text + p, '\n', n - p));
    size_t len = end ? size_t(end - text) - p : n - p;
    if (!capture_put(f, text + p, len)) return failed_at(text, p);
    p += len;
  }
  return WRITTEN;
}

}  // namespace

int CVwriteeps(FILE *f, int color) {
  DrawingState saved = capture_begin();
  if (!write_preamble(f, color != 0)) {
    CVerror(CV_WARNING, color ? "Error writing preamble to color PostScript file.\n"
                     : "Error writing preamble to greyscale PostScript file.\n");
    return 0;
  }
  PixelText t;
  make_texts(t, color != 0);
  const int step = color ? 3 : 1;
  // The rows' text gathered in one block, all of the screen when memory
  // allows; the block's rows marked once all of them have been read.
  const size_t row_bytes = row_text_size(t, step);
  RowBlock block = capture_rows(row_bytes, 480);
  char *text = reinterpret_cast<char *>(block.bytes.get());
  uint8_t row[640];
  size_t made = 0;
  Written written = block.rows ? WRITTEN : PIXEL_FAILED;
  for (int y = 0, first = 0; written == WRITTEN && y < 480; y++) {
    made += row_text(t, step, CVPreadrow(y, row), text + made);
    if (made < size_t(block.rows) * row_bytes && y < 479) continue;
    capture_mark_rows(first, y + 1 - first);
    first = y + 1;
    written = put_pixel_text(f, text, made);
    made = 0;
  }
  if (written != WRITTEN) {
    CVerror(CV_WARNING, written == NEWLINE_FAILED ? "Error writing newline character to PostScript file.\n"
                                         : "Error writing pixel RGB values to PostScript file.\n");
    return 0;
  }
  // Pushed out here, so that a full disk shows as this write failing.
  if (!put_text(f, POSTAMBLE) || std::fflush(f) != 0) {
    CVerror(CV_WARNING, "Error writing postamble to PostScript file.\n");
    return 0;
  }
  capture_end(saved);
  return 1;
}
