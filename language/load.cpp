// load.cpp — the two passes over the interface file, the allocation of the
// tables between them, and the palette and backing store that follow.
#include "load.h"

#include "grammar.h"
#include "runtime.h"
#include "scanner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct DefaultColor {
  const char *name;
  uint8_t r, g, b;
};
constexpr DefaultColor defaults[8] = {
    {"black", 0, 0, 0},      {"white", 63, 63, 63}, {"dgray", 50, 45, 45}, {"mgray", 30, 30, 55},
    {"lgray", 53, 53, 53},   {"bluegray", 0, 50, 50}, {"lblue", 10, 10, 55}, {"peach", 63, 47, 50},
};

FILE *openinterface(const char *path) {
  FILE *f = CVopenfile(path, "r");
  if (f == nullptr) loadfatal("Cannot open interface file |%s|.\n", path);
  return f;
}

// The default palette goes in after the file is open, as the filling pass
// begins.
void runpass(const char *path, void (*beforeparse)(void)) {
  // Closed however the pass ends: a fatal handler may unwind through here.
  std::unique_ptr<FILE, int (*)(FILE *)> f(openinterface(path), std::fclose);
  scanrestart(f.get());
  if (beforeparse) beforeparse();
  parse();
  scanrestart(nullptr);
}

template <typename T>
T *records(int n, const char *nomemory) {
  T *p = static_cast<T *>(allocrecords(size_t(n), sizeof(T)));
  if (p == nullptr) loadfatal("%s", nomemory);
  return p;
}

void installdefaultpalette(void) {
  for (int i = 0; i < 8; i++) {
    PaletteNames[i] = ownedcopy(defaults[i].name, "Out of memory for color |%s|.\n");
    PaletteRGB[i][0] = defaults[i].r;
    PaletteRGB[i][1] = defaults[i].g;
    PaletteRGB[i][2] = defaults[i].b;
  }
  PaletteNames[8] = nullptr;
  nPaletteNames = 8;
}

}  // namespace

void countinterface(const char *path) {
  parsereset(false);
  runpass(path, nullptr);
}

// Counts are set only once their array exists, so that a failure part way
// leaves consistent tables behind.
void allocatetables(void) {
  const ParserState &p = parser();
  nPopups = nWin = 0;
  if (p.nfunctions) Functions = records<CVfunction>(p.nfunctions, "Out of memory for functions\n");
  nFunctions = p.nfunctions;
  if (p.nmessages) Messages = records<CVmessage>(p.nmessages, "Out of memory for messages\n");
  nMessages = p.nmessages;
  int npopups = int(p.popups.size());
  if (npopups) Popups = records<CVpopup>(npopups, "Out of memory for popup menus\n");
  for (int i = 0; i < npopups; i++) {
    int items = p.popups[i].items;
    Popups[i].item = records<CVmenuitem>(items, "Out of memory for popup menu labels\n");
    Popups[i].nitems = items;
    nPopups = i + 1;
  }
  int nwin = int(p.windows.size());
  if (nwin) Win = records<CVwindow>(nwin, "Out of memory for windows\n");
  for (int i = 0; i < nwin; i++) {
    CVwindow &w = Win[i];
    const WindowCount &count = p.windows[i];
    nWin = i + 1;
    if (count.buttons) w.wb = records<CVbutton>(count.buttons, "Out of memory for buttons\n");
    w.nwb = count.buttons;
    if (count.graphics) w.graphics = records<CVgraphic>(count.graphics, "Out of memory for graphics\n");
    w.ngraphics = count.graphics;
  }
  if (p.nfields) Fields = records<CVfield>(p.nfields, "Out of memory for fields\n");
  nFields = p.nfields;
}

void fillinterface(const char *path) {
  parsereset(true);
  nColorLists = 0;
  nAliases = 0;
  Aliases[0] = "";
  runpass(path, installdefaultpalette);
  checkfilled();
}

// The table's rows are already the r, g, b triples the display takes.
void loadpalette(void) { CVPsetpalette(&PaletteRGB[0][0], palettesize); }

// Slot 1 holds the open popup; windows may name any slot, and a shared slot
// is as large as its largest user in each direction.
void setupbackingstore(int bstore) {
  for (int s = 0; s <= NBSTORESLOTS; s++) bstorew[s] = bstoreh[s] = 0;
  for (int i = 0; i < nPopups; i++) {
    int h = popup_height(Popups[i].nitems);  // with every item shown
    if (Popups[i].w > bstorew[1]) bstorew[1] = Popups[i].w;
    if (h > bstoreh[1]) bstoreh[1] = h;
  }
  bstorearg = bstore;
  if (bstore == BSTORE) {
    for (int i = 0; i < nWin; i++) {
      int s = Win[i].bstore;
      if (s == 0) continue;
      if (s > NBSTORESLOTS) loadfatal("Error:  can't have bstore # %d", s);
      if (Win[i].w > bstorew[s]) bstorew[s] = Win[i].w;
      if (Win[i].h > bstoreh[s]) bstoreh[s] = Win[i].h;
    }
  }
  for (int s = 1; s <= NBSTORESLOTS; s++) {
    bstoreused[s] = 0;
    if (!CVPallocstore(s, bstorew[s], bstoreh[s]))
      loadfatal("Error:  cannot initialize backing store %d.  Out of memory.\n", s);
  }
}

// For tests and the fuzzer only, which load one interface after another in
// one process: the program itself keeps its tables until it ends and never
// calls this.
void releasetables(void) {
  for (int i = 0; i < nWin; i++) {
    CVwindow &w = Win[i];
    for (int k = 0; k < w.nwb; k++) {
      std::free(w.wb[k].name);
      std::free(w.wb[k].label);
    }
    for (int k = 0; k < w.ngraphics; k++) std::free(w.graphics[k].text);
    std::free(w.wb);
    std::free(w.graphics);
    std::free(w.name);
  }
  for (int i = 0; i < nPopups; i++) {
    for (int k = 0; k < Popups[i].nitems; k++) {
      std::free(Popups[i].item[k].name);
      std::free(Popups[i].item[k].text);
    }
    std::free(Popups[i].item);
    std::free(Popups[i].name);
  }
  for (int i = 0; i < nFields; i++) std::free(Fields[i].name);
  for (int i = 0; i < nMessages; i++) {
    std::free(Messages[i].name);
    std::free(Messages[i].text);
  }
  for (int i = 0; i < nFunctions; i++) std::free(Functions[i].name);
  for (void *t : {static_cast<void *>(Win), static_cast<void *>(Popups), static_cast<void *>(Fields),
                  static_cast<void *>(Messages), static_cast<void *>(Functions)})
    std::free(t);
  Win = nullptr;
  Popups = nullptr;
  Fields = nullptr;
  Messages = nullptr;
  Functions = nullptr;
  nWin = nPopups = nFields = nMessages = nFunctions = 0;
  for (char *&n : PaletteNames) {
    std::free(n);
    n = nullptr;
  }
  nPaletteNames = 0;
  for (int i = 0; i < nAliases; i++) {
    std::free(const_cast<char *>(Aliases[i]));
    std::free(const_cast<char *>(AliasColors[i]));
    AliasColors[i] = nullptr;
  }
  nAliases = 0;
  Aliases[0] = "";
  nColorLists = 0;
}
