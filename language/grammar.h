// grammar.h — the interface file's statements (internal to the loader).
#pragma once

#include "cv.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Counting pass: what one window or one popup holds.
struct WindowCount {
  int buttons = 0;
  int graphics = 0;
};
struct PopupCount {
  int items = 0;
};

// Both passes run the same grammar; the counting pass only counts, the
// filling pass fills the tables allocated in between.
struct ParserState {
  bool filling = false;
  int statements = 0;
  // Counting pass: one entry per window and per popup so far.
  std::vector<WindowCount> windows;
  std::vector<PopupCount> popups;
  std::vector<std::string> popupnames;  // kept for the filling pass
  int nfunctions = 0;
  int nmessages = 0;
  int nfields = 0;
  // Filling pass: the current window and popup (-1 none) and next records,
  // those of buttons and graphics per window and of items per popup.
  int window = -1;
  std::vector<int> nextbutton;
  std::vector<int> nextgraphic;
  int popup = -1;
  std::vector<int> nextitem;
  int nextwindow = 0;
  int nextpopup = 0;
  int nextfunction = 0;
  int nextmessage = 0;
  int nextfield = 0;
};
ParserState &parser(void);
// next++; fatal when the filling pass finds more records than the counting
// pass did (the file changed between the passes).
int nextrecord(int &next, int count);
// After the filling pass: fatal unless every table was filled to its count.
void checkfilled(void);

void parsereset(bool filling);  // before each pass
void parse(void);               // the whole file; a syntax error is fatal

// Operands. Each reads one token and reports "parse error" when it is not
// of the kind asked for.
void expect(int token);
int number(void);
std::string name(void);
std::string text(void);
// After the fixed operands: the one more operand that may follow them, and
// the ")" in either case; empty when the ")" came first.
std::optional<int> optionalnumber(void);
std::optional<std::string> optionalname(void);

// Heap copy owned by a record; null when memory is short.
char *copytext(const std::string &s);
// The same, and fatal when memory is short: nomemory's one %s shows about
// (the copy itself unless said otherwise).
char *ownedcopy(const std::string &s, const char *nomemory, const std::string &about);
inline char *ownedcopy(const std::string &s, const char *nomemory) {
  return ownedcopy(s, nomemory, s);
}
// Zeroed array of n records, at least one byte; null when memory is short.
void *allocrecords(size_t n, size_t size);
// Tests: make the allocation after the next n ones fail (-1: never).
void failallocafter(int n);

// Palette index of a colour name or alias (findcolor); a miss is fatal.
uint8_t convertcolor(const char *colour);
uint8_t colour(const std::string &operand);   // convertcolor of an operand
CVcommandfunc command(const std::string &operand);  // "@" skipped

// A warning through CVerror (fmt has one %s for s) when s is longer than a
// name may be; the record keeps it whole.
void warnlong(const char *fmt, const std::string &s);

// Fatal report through CVerror with code -1; never returns.
[[noreturn, gnu::format(printf, 1, 2)]] void loadfatal(const char *fmt, ...);

// The statements, each called after its keyword token.
void palette_entry(void);
void alias_statement(void);
void highlight_statement(void);
void speedup_statement(void);
void colorlist_statement(void);
void buttonstuff_statement(void);
void cancel_statement(void);
void function_statement(void);
void redrawfunc_statement(void);
void msg_statement(void);
void popup_statement(void);
void plabel_statement(void);
void window_statement(void);
void button_statement(int bold);
void dragarea_statement(void);
void line_statement(void);
void rect_statement(void);
void label_statement(int bold);
void field_statement(void);
