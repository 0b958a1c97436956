// runtime.h — what the runtime shares with the library's other folders and
// application code does not see: the interface object records and tables
// (the loader fills them), the settings and display state, lookups by name,
// windows, buttons and popups by index, the dispatcher and its tick test,
// the window lookup, the hit test, the popup geometry (the loader's too), the
// whole-screen repaint (the capture writers' too) and the popup drawing used
// by it, and the hint group remembered at the last button release.
#pragma once

#include "cv.h"

// Table limits (exceeding one is fatal while loading).
enum {
  MAXWINDOWS = 99,    // WINDOW statements
  MAXPOPUPS = 24,     // POPUP statements
  MAXALIASES = 50,    // ALIAS statements
  MAXCOLORLISTS = 5,  // COLORLIST statements
  MAXNAMELEN = 31,    // longer names load with a warning
  MAXPALETTE = 256,   // largest palette size
  NBSTORESLOTS = 5    // backing-store slots 1 .. 5
};
#define CV_TOOMANYWINDOWS "Too many windows declared in interface file\n"
#define CV_TOOMANYPOPUPS "Too many popup menus declared in interface file\n"
#define CV_TOOMANYALIASES "Too many aliases.\n"
#define CV_TOOMANYCOLORLISTS "Too many colorlists.\n"

// Every record that is looked up by name begins with its name (getname).
// Names and texts are heap copies owned by their record, never freed.

struct CVbutton {             // BUTTON, BUTTONS or DRAGAREA, in file order
  char *name;
  char *label;                // null for a drag area; "@@" no text; "a@b" two lines
  char arrow;                 // '^', 'v', '<', '>' or 0
  int32_t x, y, w, h;         // relative to the window
  int popup;                  // index in Popups opened on release, or -1
  uint8_t font;               // 15 bold (BUTTON, DRAGAREA), 10 regular (BUTTONS)
  int8_t state;               // 1 active, 0 inactive, -1 hidden, -2 modal-deactivated
  uint8_t oncolor;
  uint8_t offcolor;
  uint8_t face;
  CVcommandfunc func;
  int raised;
  int repeat;
  int dragarea;               // 1 for a drag area
  char align;                 // 'L', 'R' or 'C'
};

enum {                        // CVgraphic kind
  CVG_LINE = 1, CVG_THICKLINE = 2, CVG_RECT = 3, CVG_DOUBLERECT = 4,
  CVG_LABEL = 6, CVG_LABELS = 7
};
struct CVgraphic {            // LINE, RECT, LABEL or LABELS, in file order
  int32_t x, y;               // relative to the window
  int32_t x2, y2;             // line end point, or rectangle width and height
  uint8_t color;
  uint8_t bgcolor;            // label shadow, 255 for none
  uint8_t kind;               // CVG_*
  uint8_t fill;               // 1: filled rectangle
  char *text;                 // label text
};

struct CVwindow {
  char *name;
  int level;                  // display level, 0 closed
  int bstore;                 // backing-store slot 0 .. 5, 0 none
  int usebstore;              // set when opened with its backing store
  int modal;                  // set when opened
  int32_t x, y, w, h;         // on the screen
  uint8_t fg;                 // text colour
  uint8_t bg;                 // fill colour
  uint8_t border;
  int borderwidth;
  int nwb;
  CVbutton *wb;               // null when nwb is 0
  int ngraphics;
  CVgraphic *graphics;        // null when ngraphics is 0
  int drawn;                  // drawn since it was last opened (0 at load)
};

struct CVmenuitem {           // PLABEL
  char *name;
  char *text;
  int8_t state;               // 1 active, -1 hidden, 0 inactive, other: drawn off, choosable
  int checked;
  CVcommandfunc func;
};

struct CVpopup {
  char *name;
  int active;                 // 1 while open
  int checks;                 // non-zero: a 10-pixel check column
  uint8_t oncolor;
  uint8_t offcolor;
  uint8_t bg;
  uint8_t border;
  int32_t x, y;               // on the screen
  int32_t w;                  // computed while loading
  int32_t h;                  // computed when opened
  int nitems;
  CVmenuitem *item;           // allocated even when nitems is 0
  CVcommandfunc func;         // closed without a choice; may be null
};

struct CVfield {
  char *name;
  int32_t x, y, w, h;
  uint8_t color;
};

struct CVmessage {
  char *name;
  char *text;
};

struct CVfunction {
  char *name;
  int enabled;                // non-zero: func runs after every event
  CVcommandfunc func;
};

// The tables; each is null while its count is 0.
extern CVwindow *Win;
extern int nWin;
extern CVpopup *Popups;
extern int nPopups;
extern CVfield *Fields;
extern int nFields;
extern CVmessage *Messages;
extern int nMessages;
extern CVfunction *Functions;
extern int nFunctions;

// Palette: entry i of PaletteNames names index i; the list ends with null.
// Components are 0 .. 63.
extern char *PaletteNames[MAXPALETTE + 1];
extern uint8_t PaletteRGB[MAXPALETTE][3];
extern int nPaletteNames;     // names added so far, replaced slots included
extern int palettesize;       // 16 or 256

// Aliases: two parallel lists; the alias names end with an empty text.
extern const char *Aliases[MAXALIASES + 1];
extern const char *AliasColors[MAXALIASES + 1];
extern int nAliases;
extern uint8_t ColorLists[MAXCOLORLISTS][5];
extern int nColorLists;

// Key hook: (x, y) the pointer relative to the current window, the key code.
using CVkeyfunc = int (*)(int x, int y, int key);

// Settings.
extern uint8_t highlightcolor;  // popup row under the pointer (HIGHLIGHT)
extern int speedup;             // auto-repeat time multiplier (SPEEDUP)
extern uint8_t framecolor;      // BUTTONSTUFF
extern uint8_t lightcolor;
extern uint8_t darkcolor;
extern int strikeinactive;
extern CVcommandfunc redrawhook;  // called as redrawhook(nullptr, 0, 0, 0)
extern CVkeyfunc keyhook;         // null: keys ignored

// Display state set up by CVinterfaceinit and kept by the runtime.
extern int curwin;            // current window for drawing
extern int toplevel;          // highest display level in use
extern int openpopup;         // open popup, -1 none
extern int bstorearg;         // CVinterfaceinit's bstore argument
extern int bstorew[NBSTORESLOTS + 1];   // slot sizes, index 1 .. 5
extern int bstoreh[NBSTORESLOTS + 1];
extern int bstoreused[NBSTORESLOTS + 1]; // occupied flags, index 1 .. 5

// Index of the first record whose name equals name in any case, or -1;
// with a kind word a miss is fatal ("getname: Couldn't find |kind| named |name|").
int getname(const void *table, size_t recsize, int n, const char *name, const char *kind);
// First entry of list equal to name in any case, or -1; the list ends at a
// null or empty entry.
int findcolorname(const char *name, const char *const *list);
// Palette index of a palette name, or of the one an alias stands for (one
// level); unknown when name is neither, badalias when the alias names no
// palette entry.
int findcolor(const char *name, int unknown, int badalias);
// The command of that name (a leading "@" skipped when skipat); a miss is
// fatal with the getname message and the kind word "function".
CVcommandfunc findcommand(const char *name, int skipat);

enum { MAXDRAG = 10 };  // drag areas that may hold the pointer at once

// Windows and buttons by index.
void CVselectwindow(int w);                    // curwin = w, clip to its inside
void CVdrawwindow(int w);                      // fill, border, buttons, graphics
void CVdrawborder(int w, int color);           // border ring, then clip to the inside
void CVdrawbutton(int w, int b, int labelonly); // whole button, or only its label
void CVdrawarrow(int w, int b, int x0, int textwidth, int boxw, int boxh); // arrow triangle
void CVpressbutton(int w, int b);              // pressed look of a raised button
void CVreleasebutton(int w, int b);            // normal look again
void CVerasebutton(int w, int b);              // fill with the window's bg (left set)
void CVdrawgraphic(const CVgraphic *g);        // one graphic of the current window
void CVdeactivatebuttons(int w);               // active buttons to -2, relabelled
void CVreactivatebuttons(int w);               // -2 buttons active again, relabelled

// Popup menus (the one open popup is openpopup; it uses backing-store slot 1).
void CVopenpopup(int p);                       // save slot 1, draw the menu
void CVdrawmenuitem(int p, int item, int row); // text and check mark of one item
int CVmenurow(int y, int p);                   // visible row under y
int CVmenuitemat(int y, int p);                // item shown under y, or -1
void CVtrackpopup(int x, int y);               // highlight the row under the pointer
void CVtogglecheck(int p, int item, int color); // flip the check mark, redraw if open

// Event dispatch.
void CVdispatchevent(CVevent *ev);             // one event from the main loop
void processmouseinside(int x, int y);         // drag-area tracking after a move
void CVgetmouse(int *x, int *y);               // pointer position the dispatcher holds
void CVsetmouse(int x, int y);                 // set it (the main loop: CV_POINTERSTART)
void CVresetdispatch(void);                    // no press, empty drag table
// 1 when a tick carrying the pointer at (x, y) could do anything: a button is
// held, a popup is open, a FUNCTION is enabled, or (x, y) is not the position
// the dispatcher holds. Otherwise the platform may wait for the next event.
int CVticksneeded(int x, int y);

// Popup geometry. Each visible item is a row of POPUP_ROW pixels, the first
// POPUP_TOP pixels below the popup's top edge; a popup is POPUP_FRAME pixels
// taller than its rows. Texts begin POPUP_INDENT pixels in, after the check
// column when the popup has one, and a popup is as wide as its widest bold
// text and POPUP_MARGINS.
constexpr int POPUP_ROW = 15;
constexpr int POPUP_TOP = 3;
constexpr int POPUP_FRAME = 7;      // 3 above the rows, 4 below
constexpr int POPUP_BASELINE = 12;  // of a row's text, below the row's top
constexpr int POPUP_INDENT = 6;
constexpr int POPUP_CHECKS = 10;    // the check column
constexpr int POPUP_MARGINS = 10;   // the indent and 4 on the right
inline int popup_height(int rows) { return rows * POPUP_ROW + POPUP_FRAME; }

// Index of the window of that name; a name that does not exist is fatal.
int findwindow(const char *name);

// Point strictly inside the button's rectangle on the screen (its outline
// does not count).
bool inside_button(int w, int b, int x, int y);

// The whole screen again: the redraw hook, or every open window without one.
void repaint_screen(void);

// Fill, outline and items of the open popup, with "root" current and line
// width 1; the backing store is left alone.
void draw_popup(int p);

// The hint group shown when the last button was released (-1 before any);
// shown again when a popup closes.
int released_hint(void);
