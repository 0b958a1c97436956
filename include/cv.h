// cv.h — the interface library's one public header.
//
// Everything application code may use: the platform (CVP) calls, the
// interface object records and tables, the calls for application code, the
// interface loader, help and text entry, data files and logs, and screen
// capture. One section per library folder, one line per call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// ---------------------------------------------------------------------------
// Library version, constants shared by several folders
// ---------------------------------------------------------------------------
#define CV_VERSION "2.0.6"
#define BSTORE 1  // CVinterfaceinit: size backing store for windows

// A command of the application's command table. What is passed depends on
// what the interface file binds it to: a button or menu item passes its own
// name; a drag area passes the pointer position relative to the area and a
// drag code (and its name for codes 3 and 5); a FUNCTION passes the pointer
// position and 0; a menu's own function and REDRAWFUNC pass nothing (null, 0).
using CVcommandfunc = int (*)(const char *name, int x, int y, int code);
struct CVcommand {
  const char *name;
  CVcommandfunc func;
};

// ---------------------------------------------------------------------------
// platform/ — the display platform
// ---------------------------------------------------------------------------

// One input event.
struct CVevent {
  uint8_t type;  // CVREDRAW .. CVTICK
  uint8_t key;   // key code of a CVKEY event
  int16_t x;     // pointer position in surface pixels
  int16_t y;
};
enum { CVREDRAW = 0, CVBUTTONDOWN = 1, CVBUTTONUP = 2, CVKEY = 3, CVTICK = 4 };

struct CVPpoint {
  int32_t x;
  int32_t y;
};
// Where the pointer is taken to be until it first moves: the middle of the
// 640 x 480 surface.
constexpr CVPpoint CV_POINTERSTART = {320, 240};

void CVPsetcolor(int k);                       // colour for text, lines, fills, pixels
int CVPgetcolor(void);                         // colour last set (0 before any)
void CVPsetlinewidth(int w);                   // 1 or 3; anything else ignored
int CVPgetlinewidth(void);                     // width last accepted (0 before any)
void CVPsetfont(int f);                        // 10 regular, 15 bold; others kept
int CVPgetfont(void);                          // code last passed (10 initially)
int CVPfontascent(void);                       // ascent of the font in use
int CVPtextwidth(const char *s);               // width of s in the font in use
void CVPtext(int x, int y, const char *s);     // text, baseline left end at (x, y)
void CVPline(int x1, int y1, int x2, int y2);  // line, end point left out
void CVPfillrect(int x, int y, int w, int h);  // filled rectangle
void CVPframerect(int x, int y, int w, int h); // outline only
void CVPfillpoly(int n, const CVPpoint *pts);  // polygon, non-zero winding
void CVPsetpixel(int x, int y);                // one pixel in the current colour
int CVPgetpixel(int x, int y);                 // colour index of a pixel
uint8_t *CVPreadrow(int y, uint8_t *buffer);   // 640 indexes of row y
void CVPwriterow(int x, int y, const uint8_t *pixels, int n); // n pixels of a row
void CVPsetclip(int x, int y, int w, int h);   // replace the clip rectangle
void CVPsetpalette(const uint8_t *rgb, int n); // n entries of 6-bit r, g, b
int CVPallocstore(int slot, int w, int h);     // size a backing-store slot
int CVPsavestore(int slot, int x, int y, int w, int h); // screen to slot
int CVPrestorestore(int slot, int x, int y);   // slot to screen, slot emptied
void CVPbeep(void);                            // alert sound
int CVPmousepresent(void);                     // 1 if there is a pointer
void CVPmarktime(void);                        // remember the millisecond clock
long CVPelapsed(void);                         // milliseconds since CVPmarktime
void CVPdelay(long ms);                        // wait ms/1000 calendar seconds

void CVPcreatewindow(const char *title, void *instance, void *previnstance, int showmode);
// Magnification of the window, set before CVPcreatewindow: 0 the largest whole
// factor that fits the desktop, 1 .. 4 that factor. The surface, coordinates
// and captures stay 640 x 480.
void CVPsetwindowscale(int factor);
int CVPnextevent(CVevent *ev);                 // next event (1)
void CVPclose(void);                           // release the display; harmless twice
// A fatal message before the main loop runs, also in a message box where
// standard output is no terminal (started from a desktop menu) and a display
// can be opened; nothing otherwise. Returns when the box is dismissed.
void CVPshowfatal(const char *text);
[[noreturn]] void CVmainloop(void);            // dispatch events for ever
[[noreturn, gnu::format(printf, 1, 2)]] void CVquit(const char *fmt, ...); // null: exit 0 (1 if a log failed)
// What the close box and a termination request (SIGTERM, SIGINT, the window
// system's quit) do: each hook runs as a command (null, 0, 0, 0) between
// events; null (the default) ends the program through CVquit at once.
void CVsetendhooks(CVcommandfunc closebox, CVcommandfunc terminate);


// ---------------------------------------------------------------------------
// runtime/ — the interface runtime: object tables, dispatch,
// windows, popups, backing store, calls for application code
// ---------------------------------------------------------------------------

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
int CVstrcmpi(const char *a, const char *b);   // case-insensitive strcmp
// First entry of list equal to name in any case, or -1; the list ends at a
// null or empty entry.
int findcolorname(const char *name, const char *const *list);
// Palette index of a palette name, or of the one an alias stands for (one
// level); unknown when name is neither, badalias when the alias names no
// palette entry.
int findcolor(const char *name, int unknown, int badalias);
void CVsetcommands(const CVcommand *table, int count); // before CVinterfaceinit
// The command of that name (a leading "@" skipped when skipat); a miss is
// fatal with the getname message and the kind word "function".
CVcommandfunc findcommand(const char *name, int skipat);



enum { MAXDRAG = 10 };  // drag areas that may hold the pointer at once
enum { CV_NAMEBUF = 81 };  // name buffers of application code

// Windows by name (a name that does not exist is fatal).
void CVopenwindow(const char *window, int usebstore, int modal); // show on the top level
void CVclosewindow(const char *window);        // remove; backing store put back
void CVredrawwindow(const char *window);       // draw again if open
void CVsetwindow(const char *window);          // current window: origin and clip
void CVactivatewindow(const char *window);     // onto the top level, buttons reactivated
void CVredrawall(void);                        // every open window, level by level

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
void CVclosepopup(void);                       // put slot 1 back, show the saved hint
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

// Drawing relative to the current window's corner, clipped to its inside.
void CVwline(int x1, int y1, int x2, int y2);  // line, end point left out
void CVwpoint(int x, int y);                   // one pixel
void CVwrect(int x, int y, int w, int h);      // outline, unless w and h are 0
void CVwfillrect(int x, int y, int w, int h);  // filled, unless w or h is 0
void CVwclearrect(int x, int y, int w, int h); // inside (x+1, y+1, w-2, h-2) in bg
void CVwwrite(int x, int y, const char *text); // baseline's left end at (x + 1, y)
void CVwwritemsg(int x, int y, const char *message); // a named message's text
void CVwputrow(int x, int y, const uint8_t *pixels, int n); // a row of n pixels

// Lookups and objects by name.
void CVgetfield(const char *field, int *x, int *y, int *w, int *h, uint8_t *color); // nulls skipped
const char *CVgetmessage(const char *message); // text, "" if none
uint8_t CVcolorbyname(const char *name);       // palette index; 255 unknown, 15 bad alias
char *CVgetwindowname(char *buffer, size_t size = CV_NAMEBUF); // current window's name
void CVenablebutton(const char *window, const char *button, int redraw);  // state 1
void CVdisablebutton(const char *window, const char *button, int redraw); // state 0
void CVhidebutton(const char *window, const char *button, int redraw);    // state -1, erased
void CVdisablefunction(const char *function);  // no longer called after every event

// Frames and hints.
void CVdrawframe(int x, int y, int w, int h, int c1, int c2); // 2-pixel frame outside
void CVframefield(const char *window, const char *field, int c1, int c2); // frame a field
void CVshowhint(int n);                        // hint group n in "message"; -1 again, -2 back, 0 clear
int CVcurrenthint(void);                       // group shown last
// A note of up to three lines (split at line ends) in the hint lines, shown
// as a hint group is (group -3, so that -1 shows it again) until the next one.
void CVshownote(const char *text);


// ---------------------------------------------------------------------------
// language/ — the interface description language: loading, help
// pages, version notice, text entry
// ---------------------------------------------------------------------------
// Start-up: hand over the command table first (CVsetcommands), then load.
void CVinterfaceinit(const char *appname, const char *interfacefile, int bstore,
                     const char *errlogmode, int colors, void *instance,
                     void *previnstance, const char *cmdline, int showmode);

// Help pages in the window "help" (buttons "helpnext", "helpprev"); modes:
// 0 first page (opens the window), 1 next, 2 previous, 3 current again.
int CVshowhelppage(const char *path, int mode, int usebstore, int hint); // 0: file unreadable
void CVshowversion(const char *path);          // first "Version" line at field VERSION of root
// Text entry in the field "login" of the window "login"; Enter calls done.
using CVpromptdone = int (*)(void);
void CVprompttext(const char *prompt, int usebstore, CVpromptdone done, int color,
                  char *buffer);               // buffer: 81 bytes, or null for the prompt's own
int CVpromptkey(int x, int y, int key);        // the key hook while the prompt is open

// ---------------------------------------------------------------------------
// files/ — data files and logs
// ---------------------------------------------------------------------------

// Tagged data files.
enum { DB_BEGIN = 1, DB_KEYWORD = 2, DB_END = 3 };
using CVdatabasecallback = int (*)(const char *keyword, int phase, long user);
int CVrddatabase(FILE *f, CVdatabasecallback cb, const char *tag, long user); // 1: read, keyword seen
int CVrdinteger(void);                         // next integer of the current file
double CVrdreal(void);                         // next real of the current file
int CVrdfailed(void);                          // 1: the last of the two above read no number
int CVrdoverlong(void);                        // 1: the last CVrddatabase met a word over 80 characters
int CVrdstring(char *buf, int max);            // one word (buf >= max + 1 bytes)
int CVrdspacedstring(char *buf, int max);      // one word, single spaces kept
int CVrdboolean(void);                         // 1 for "true" (any case)
int CVrdformat(int *count, char keywords[11][13]); // format ... tamrof
int CVskipblanks(void);                        // skip blanks/comments, next char
enum { RD_WORD = 0, RD_SPACED = 1 };           // rd_stringhelp modes
int rd_stringhelp(char *buf, int n, int mode, int *terminator); // word reader under the above
FILE *CVopenfile(const char *path, const char *mode); // either slash
long CVfilesize(FILE *f);                      // length in bytes

// Run-length raster pictures.
struct CVpicture {
  uint32_t tag;            // "RUN" + type byte, little-endian
  int recsize;             // bytes per run record: 1, 2 or 3
  uint16_t rows;
  uint16_t cols;
  uint16_t *rowlen;        // rows + 1 entries: 0, then each row's byte length
  const uint8_t *data;     // first byte of run data
  long datalen;            // bytes of run data available after the table
  std::vector<uint16_t> pixels;   // every row decoded once when read, one after another
  std::vector<uint32_t> rowstart; // rows + 1 entries: where each row begins in pixels
};
int CVreadpicture(FILE *f, CVpicture *pic, void *buffer); // buffer: file size - 8 bytes, 2-aligned
void CVgetpicturerow(const CVpicture *pic, int x, int y, uint16_t *out, int n); // 65535 outside
const uint16_t *CVpicturerowdata(const CVpicture *pic, int y, int *n); // row y's n decoded values, or null

// Logs and the one error call.
int CVopenoutputlog(const char *mode);         // output.log
[[gnu::format(printf, 1, 2)]] void CVwriteoutputlog(const char *fmt, ...); // flushed entry
int CVopenerrorlog(const char *mode);          // error.log with its banner
[[gnu::format(printf, 2, 3)]] void CVerror(int code, const char *fmt, ...); // 0 returns; else fatal
// Every write and flush of the two logs is checked: the first failure of each
// is said on standard error (and in error.log while it can be written) and
// the program goes on.
int CVlogfailed(void);                         // 1: a log write failed this run
void CVcloselogs(void);                        // both logs closed (checked), for the end
// Test and fuzz hook: called on every fatal path of CVerror once the message
// is on stdout (and the logs are closed), before the delay. It may throw to
// escape the exit; if it returns, the delay and the exit follow as usual.
using CVfatalhandler = void (*)(int code);
void CVsetfatalhandler(CVfatalhandler h);
// The application's last word on a fatal error: called once with the message
// as written to error.log, before the display closes.
using CVfatalnotice = void (*)(const char *message);
void CVsetfatalnotice(CVfatalnotice f);

// ---------------------------------------------------------------------------
// capture/ — screen capture
// ---------------------------------------------------------------------------
// Capture types: 1 BMP_16 (.bmp), 2 PS_GRAY and 3 PS_COLOR (.ps), 4 GIF_16 (.gif).
// name: 81 bytes holding the base name; on success the file's name. 1: saved.
int CVsavescreen(char *name, int type);
int CVwritebmp(FILE *f);                       // 16-colour BMP of the screen; 1 written
int CVwriteeps(FILE *f, int color);            // EPS, grey (0) or colour (1); 1 written
int CVwritegif(void);                          // the screen into CVgifcreate's file; 1 written

// GIF encoder, one file at a time. Results: 0 done, 1 file not created,
// 2 a write failed, 3 out of memory.
using CVgifpixelfunc = int (*)(int x, int y);  // colour index at (x, y)
int CVgifcreate(const char *name, int width, int height, int ncolors, int resolution); // header
void CVgifsetcolor(int index, int red, int green, int blue); // components 0 .. 2^resolution - 1
int CVgifcompressimage(int left, int top, int width, int height, CVgifpixelfunc pixel); // -1: whole screen
int CVgifclose(void);                          // trailer, file closed (0 or 2)
