// cv.h — the interface library's one public header.
//
// What application code calls: the platform (CVP) calls, the calls for
// application code, the interface loader, help and text entry, data files
// and logs, and screen capture. One section per library folder, one line per
// call. The interface object tables and the calls the library makes of
// itself are in its own headers, which an application does not see.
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
// drag code (and its name for CVDRAG_DROP and CVDRAG_CLICK); a FUNCTION
// passes the pointer position and 0; a menu's own function and REDRAWFUNC
// pass nothing (null, 0).
using CVcommandfunc = int (*)(const char *name, int x, int y, int code);
enum {                        // drag codes
  CVDRAG_FIRSTMOVE = 1,       // held, the first move away from the press
  CVDRAG_MOVE = 2,            // held, every move after it
  CVDRAG_DROP = 3,            // released after moving
  CVDRAG_ENTER = 4,           // the pointer came over the area
  CVDRAG_CLICK = 5,           // released inside without moving
  CVDRAG_LEAVE = 6            // the pointer left the area
};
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
// Key codes that are not printable characters (Control-letter is the
// letter's code & 0x1F: Control-Q 17, Control-T 20).
enum {
  CVK_BACKSPACE = 8,          // Backspace and Delete
  CVK_TAB = 9,
  CVK_ENTER = 13,
  CVK_CTRLQ = 17,             // ends the program
  CVK_CTRLT = 20,             // ignored
  CVK_ESCAPE = 27,
  CVK_LEFT = 28, CVK_RIGHT = 29, CVK_UP = 30, CVK_DOWN = 31
};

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

void CVPclose(void);                           // release the display; harmless twice
// A fatal message before the main loop runs, also in a message box where
// standard output is no terminal (started from a desktop menu) and a display
// can be opened; nothing otherwise. Returns when the box is dismissed.
void CVPshowfatal(const char *text);
[[noreturn, gnu::format(printf, 1, 2)]] void CVquit(const char *fmt, ...); // null: exit 0 (1 if a log failed)
// What the close box and a termination request (SIGTERM, SIGINT, the window
// system's quit) do: each hook runs as a command (null, 0, 0, 0) between
// events; null (the default) ends the program through CVquit at once.
void CVsetendhooks(CVcommandfunc closebox, CVcommandfunc terminate);

// ---------------------------------------------------------------------------
// runtime/ — the calls for application code (the tables they work on are
// the library's own)
// ---------------------------------------------------------------------------

int CVstrcmpi(const char *a, const char *b);   // case-insensitive strcmp
void CVsetcommands(const CVcommand *table, int count); // before CVinterfaceinit
[[noreturn]] void CVmainloop(void);            // dispatch events for ever

enum { CV_NAMEBUF = 81 };  // name buffers of application code

// Windows by name (a name that does not exist is fatal).
void CVopenwindow(const char *window, int usebstore, int modal); // show on the top level
void CVclosewindow(const char *window);        // remove; backing store put back
void CVredrawwindow(const char *window);       // draw again if open
void CVsetwindow(const char *window);          // current window: origin and clip
void CVactivatewindow(const char *window);     // onto the top level, buttons reactivated
void CVredrawall(void);                        // every open window, level by level
void CVclosepopup(void);                       // the open popup menu, if any: put away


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
// windowscale magnifies the window: 0 the largest whole factor that fits the
// desktop, 1 .. 4 that factor (the surface, coordinates and captures stay
// 640 x 480; the browser fits its page by itself).
void CVinterfaceinit(const char *appname, const char *interfacefile, int bstore, const char *errlogmode, int colors, int windowscale);

// Help pages in the window "help" (buttons "helpnext", "helpprev"); modes:
// 0 first page (opens the window), 1 next, 2 previous, 3 current again.
int CVshowhelppage(const char *path, int mode, int usebstore, int hint); // 0: file unreadable
void CVshowversion(const char *path);          // first "Version" line at field VERSION of root
// Text entry in the field "login" of the window "login"; Enter calls done.
using CVpromptdone = int (*)(void);
// buffer: 81 bytes, or null for the prompt's own.
void CVprompttext(const char *prompt, int usebstore, CVpromptdone done, int color, char *buffer);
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
enum { CV_WARNING = 0, CV_FATAL = -1 };        // CVerror's code: returns, or ends with it
[[gnu::format(printf, 2, 3)]] void CVerror(int code, const char *fmt, ...); // message to error.log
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

// GIF encoder, one file at a time.
enum { CVGIF_OK = 0, CVGIF_CREATE = 1, CVGIF_WRITE = 2, CVGIF_MEMORY = 3 }; // done, not created, write failed, no memory
using CVgifpixelfunc = int (*)(int x, int y);  // colour index at (x, y)
int CVgifcreate(const char *name, int width, int height, int ncolors, int resolution); // header
void CVgifsetcolor(int index, int red, int green, int blue); // components 0 .. 2^resolution - 1
int CVgifcompressimage(int left, int top, int width, int height, CVgifpixelfunc pixel); // -1: whole screen
int CVgifclose(void);                          // trailer, file closed (0 or 2)
