// tables.cpp — the interface object tables, the settings, and lookup by name.
#include "cv.h"

CVwindow *Win = nullptr;
int nWin = 0;
CVpopup *Popups = nullptr;
int nPopups = 0;
CVfield *Fields = nullptr;
int nFields = 0;
CVmessage *Messages = nullptr;
int nMessages = 0;
CVfunction *Functions = nullptr;
int nFunctions = 0;

char *PaletteNames[MAXPALETTE + 1] = {};
uint8_t PaletteRGB[MAXPALETTE][3] = {};
int nPaletteNames = 0;
int palettesize = 16;

const char *Aliases[MAXALIASES + 1] = {""};
const char *AliasColors[MAXALIASES + 1] = {};
int nAliases = 0;
uint8_t ColorLists[MAXCOLORLISTS][5] = {};
int nColorLists = 0;

uint8_t highlightcolor = 0;
int speedup = 1;
uint8_t framecolor = 0;
uint8_t lightcolor = 0;
uint8_t darkcolor = 0;
int strikeinactive = 0;
CVcommandfunc redrawhook = nullptr;
CVkeyfunc keyhook = nullptr;

int curwin = 0;
int toplevel = 1;
int openpopup = -1;
int bstorearg = 0;
int bstorew[NBSTORESLOTS + 1] = {};
int bstoreh[NBSTORESLOTS + 1] = {};
int bstoreused[NBSTORESLOTS + 1] = {};

static struct {
  const CVcommand *table;
  int count;
} commands;

// Names are looked up on every draw: the letters are folded here, as the
// program's "C" locale folds them, without a library call a character.
static inline int fold(char c) {
  int u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

int CVstrcmpi(const char *a, const char *b) {
  for (;; a++, b++) {
    int ca = fold(*a), cb = fold(*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int getname(const void *table, size_t recsize, int n, const char *name, const char *kind) {
  const char *rec = static_cast<const char *>(table);
  const int first = fold(*name);
  for (int i = 0; i < n; i++) {
    // Every record begins with its name pointer; most differ at once.
    const char *recname = *reinterpret_cast<const char *const *>(rec + i * recsize);
    if (recname && fold(*recname) == first && CVstrcmpi(recname, name) == 0) return i;
  }
  if (kind) CVerror(-1, "getname: Couldn't find |%s| named |%s|\n", kind, name);
  return -1;
}

int findcolorname(const char *name, const char *const *list) {
  for (int i = 0; list[i] && list[i][0]; i++)
    if (CVstrcmpi(list[i], name) == 0) return i;
  return -1;
}

int findcolor(const char *name, int unknown, int badalias) {
  int i = findcolorname(name, PaletteNames);
  if (i >= 0) return i;
  int a = findcolorname(name, Aliases);
  if (a < 0) return unknown;
  i = findcolorname(AliasColors[a], PaletteNames);
  return i < 0 ? badalias : i;
}

void CVsetcommands(const CVcommand *table, int count) {
  commands.table = table;
  commands.count = count;
}

CVcommandfunc findcommand(const char *name, int skipat) {
  if (skipat && name[0] == '@') name++;
  int i = getname(commands.table, sizeof(CVcommand), commands.count, name, "function");
  return commands.table[i].func;
}
