// eps.cpp — the screen as Encapsulated PostScript for a letter page in
// landscape: hexadecimal grey values for `image`, or red, green and blue for
// `colorimage`, with a stand-in for printers that lack it.
#include <cstdint>
#include <cstdio>
#include <cstring>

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
  uint8_t row[640];
  for (int y = 0; y < 480; y++) {
    CVPreadrow(y, row);
    int counter = 0;
    for (int x = 0; x < 640; x++) {
      if (!capture_put(f, t.text[row[x]], size_t(t.len))) {
        CVerror(CV_WARNING, "Error writing pixel RGB values to PostScript file.\n");
        return 0;
      }
      counter = (counter + step) % 33;
      if (counter == 0 && !capture_put(f, "\n", 1)) {
        CVerror(CV_WARNING, "Error writing newline character to PostScript file.\n");
        return 0;
      }
    }
    if (!capture_put(f, "\n", 1)) {
      CVerror(CV_WARNING, "Error writing newline character to PostScript file.\n");
      return 0;
    }
    capture_mark_row(y);
  }
  // Pushed out here, so that a full disk shows as this write failing.
  if (!put_text(f, POSTAMBLE) || std::fflush(f) != 0) {
    CVerror(CV_WARNING, "Error writing postamble to PostScript file.\n");
    return 0;
  }
  capture_end(saved);
  return 1;
}
