// grammar_colors.cpp — palette entries, aliases, colour lists and the global
// look-and-feel statements. All of them act in the filling pass only.
#include "grammar.h"

#include "scanner.h"
#include "runtime.h"

#include <cstdlib>

// A new name takes the next free index; once the palette is full, six more
// replace the defaults dgray .. peach, and the one after that is refused.
static int paletteslot(const std::string &colorname) {
  int i = findcolorname(colorname.c_str(), PaletteNames);
  if (i >= 0) return i;
  int n = nPaletteNames;
  int p = palettesize;
  if (n >= p + 6)
    loadfatal("Too many colors.\nPalette was initialized with %d colors.\nLast color: |%s|.\n", p,
              colorname.c_str());
  char *copy = ownedcopy(colorname, "Out of memory for color |%s|.\n");
  if (n < p) {
    i = n;
    PaletteNames[n] = copy;
    PaletteNames[n + 1] = nullptr;
  } else {
    i = n - p + 2;
    std::free(PaletteNames[i]);
    PaletteNames[i] = copy;
  }
  nPaletteNames++;
  return i;
}

// statement -> "(" name number number number ")"
//            | "(" name number number number number ")"
void palette_entry(void) {
  std::string colorname = name();
  int a = number(), b = number(), c = number();
  bool old = optionalnumber().has_value();
  if (!parser().filling) return;
  if (old)
    loadfatal("This interface file uses an old palette entry syntax.\n"
              "  You can no longer set the index of a palette entry in the interface file.\n"
              "  Please contact Project Corvana about this problem.\n");
  int i = paletteslot(colorname);
  if (i < 2) return;  // black and white stay as they are
  PaletteRGB[i][0] = static_cast<uint8_t>(a);
  PaletteRGB[i][1] = static_cast<uint8_t>(b);
  PaletteRGB[i][2] = static_cast<uint8_t>(c);
}

// statement -> ALIAS "(" name name ")"
void alias_statement(void) {
  expect(TK_OPEN);
  std::string alias = name();
  std::string colorname = name();
  expect(TK_CLOSE);
  if (!parser().filling) return;
  if (nAliases >= MAXALIASES) loadfatal(CV_TOOMANYALIASES);
  char *a = copytext(alias);
  char *c = copytext(colorname);
  if (a == nullptr || c == nullptr) {
    std::free(a);
    std::free(c);
    loadfatal("Out of memory for alias |%s|.\n", alias.c_str());
  }
  Aliases[nAliases] = a;
  AliasColors[nAliases] = c;
  nAliases++;
  Aliases[nAliases] = "";
}

// statement -> HIGHLIGHT "(" name ")"
void highlight_statement(void) {
  expect(TK_OPEN);
  std::string c = name();
  expect(TK_CLOSE);
  if (parser().filling) highlightcolor = colour(c);
}

// statement -> SPEEDUP "(" number ")"
void speedup_statement(void) {
  expect(TK_OPEN);
  int n = number();
  expect(TK_CLOSE);
  if (parser().filling) speedup = n;
}

// statement -> COLORLIST "(" name name name name name ")"
void colorlist_statement(void) {
  expect(TK_OPEN);
  std::string c[5];
  for (std::string &s : c) s = name();
  expect(TK_CLOSE);
  if (!parser().filling) return;
  if (nColorLists >= MAXCOLORLISTS) loadfatal(CV_TOOMANYCOLORLISTS);
  for (int i = 0; i < 5; i++) ColorLists[nColorLists][i] = colour(c[i]);
  nColorLists++;
}

// statement -> BUTTONSTUFF "(" name number name name ")"
void buttonstuff_statement(void) {
  expect(TK_OPEN);
  std::string frame = name();
  int strike = number();
  std::string light = name();
  std::string dark = name();
  expect(TK_CLOSE);
  if (!parser().filling) return;
  framecolor = colour(frame);
  strikeinactive = strike;
  lightcolor = colour(light);
  darkcolor = colour(dark);
}

// statement -> CANCEL "(" name name name name ")"
void cancel_statement(void) {
  expect(TK_OPEN);
  for (int i = 0; i < 4; i++) name();
  expect(TK_CLOSE);
}
