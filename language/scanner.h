// scanner.h — tokens of the interface file (internal to the loader).
#pragma once

#include <cstdio>
#include <string>

enum Token {
  TK_EOF,          // end of input
  TK_OTHER,        // any other single character (value in tokenchar)
  TK_BADNUMBER,    // digits beyond the int32 range; no statement accepts it
  TK_OPEN,
  TK_CLOSE,
  TK_NUMBER,       // value in tokennumber
  TK_NAME,         // text in tokentext
  TK_STRING,       // text in tokentext, without delimiters
  TK_PALETTE,
  TK_END,
  TK_ALIAS,
  TK_HIGHLIGHT,
  TK_SPEEDUP,
  TK_BUTTONSTUFF,
  TK_CANCEL,
  TK_FUNCTION,
  TK_REDRAWFUNC,
  TK_POPUP,
  TK_PLABEL,
  TK_WINDOW,
  TK_FIELD,
  TK_RECT,
  TK_LINE,
  TK_DRAGAREA,
  TK_MSG,
  TK_COLORLIST,
  TK_BUTTON,       // tokennumber 1 for BUTTON, 0 for BUTTONS
  TK_LABEL         // tokennumber 1 for LABEL, 0 for LABELS
};

// Value of the token last returned by scan().
struct TokenValue {
  int number;
  int ch;
  std::string text;
};
extern TokenValue tokenvalue;

void scanrestart(FILE *f);   // start of a file, buffered input dropped, line 0
int scan(void);              // next Token
int scanlineno(void);        // line ends read so far in this pass
const char *scanline(void);  // current line text, at most 254 characters

// "Error on line: ..." through the fatal path.
[[noreturn]] void scanerror(const char *message);

// The loader's last way out, for a fault CVerror cannot report or a fatal
// report that returned: "who: what" on stderr, exit status 2.
[[noreturn]] void loaderexit(const char *who, const char *what);
