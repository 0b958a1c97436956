// scanner.cpp — turns the interface file into tokens, keeping the line number
// and the current line's text for error reports.
#include "scanner.h"

#include "cv.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

TokenValue tokenvalue;

namespace {

constexpr size_t BLOCK = 8192;
constexpr size_t INITIAL = 16384;
constexpr size_t LINETEXT = 254;

struct Keyword {
  const char *word;
  int token;
  int value;
};

// CANCEL is matched in upper case only (see scanword).
constexpr Keyword keywords[] = {
    {"PALETTE", TK_PALETTE, 0},     {"END", TK_END, 0},
    {"ALIAS", TK_ALIAS, 0},         {"HIGHLIGHT", TK_HIGHLIGHT, 0},
    {"SPEEDUP", TK_SPEEDUP, 0},     {"BUTTONSTUFF", TK_BUTTONSTUFF, 0},
    {"CANCEL", TK_CANCEL, 0},       {"FUNCTION", TK_FUNCTION, 0},
    {"REDRAWFUNC", TK_REDRAWFUNC, 0}, {"POPUP", TK_POPUP, 0},
    {"PLABEL", TK_PLABEL, 0},       {"WINDOW", TK_WINDOW, 0},
    {"FIELD", TK_FIELD, 0},         {"RECT", TK_RECT, 0},
    {"LINE", TK_LINE, 0},           {"DRAGAREA", TK_DRAGAREA, 0},
    {"MSG", TK_MSG, 0},             {"COLORLIST", TK_COLORLIST, 0},
    {"BUTTON", TK_BUTTON, 1},       {"BUTTONS", TK_BUTTON, 0},
    {"LABEL", TK_LABEL, 1},         {"LABELS", TK_LABEL, 0},
};

struct Scanner {
  FILE *f = nullptr;
  char *buf = nullptr;   // unread input is buf[pos, len)
  size_t cap = 0;
  size_t pos = 0;
  size_t len = 0;
  bool eof = true;
  bool pendingcr = false;  // a carriage return that may begin a CR LF pair
  int lineno = 0;
  std::string line;
} scanner;

[[noreturn]] void fault(const char *what) { loaderexit("interface file scanner", what); }

bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isdigit_(int c) { return c >= '0' && c <= '9'; }
bool iswordchar(int c) { return isletter(c) || isdigit_(c) || c == '_'; }

void reserve(size_t need) {
  if (scanner.len + need + 2 <= scanner.cap) return;
  if (scanner.pos > 0) {  // drop what has been scanned before growing
    std::memmove(scanner.buf, scanner.buf + scanner.pos, scanner.len - scanner.pos);
    scanner.len -= scanner.pos;
    scanner.pos = 0;
  }
  size_t cap = scanner.cap ? scanner.cap : INITIAL;
  while (scanner.len + need + 2 > cap) cap *= 2;
  if (cap == scanner.cap) return;
  char *p = static_cast<char *>(std::realloc(scanner.buf, cap));
  if (p == nullptr) fault("out of memory for the input buffer");
  scanner.buf = p;
  scanner.cap = cap;
}

// Reads one more block, turning CR LF pairs into LF as text mode does.
// Returns false at end of file.
bool fill() {
  if (scanner.eof) return false;
  if (scanner.f == nullptr) fault("no input file");
  reserve(BLOCK + 1);
  char block[BLOCK];
  size_t n = std::fread(block, 1, BLOCK, scanner.f);
  if (std::ferror(scanner.f)) fault("cannot read the interface file");
  if (n == 0) {
    scanner.eof = true;
    if (!scanner.pendingcr) return false;
    scanner.buf[scanner.len++] = '\r';
    scanner.pendingcr = false;
    return true;
  }
  for (size_t i = 0; i < n; i++) {
    char c = block[i];
    if (scanner.pendingcr) {
      scanner.pendingcr = false;
      if (c != '\n') scanner.buf[scanner.len++] = '\r';
    }
    if (c == '\r')
      scanner.pendingcr = true;
    else
      scanner.buf[scanner.len++] = c;
  }
  return true;
}

// Character k places ahead of the scan position, or -1 past the end.
int peek(size_t k) {
  while (scanner.pos + k >= scanner.len)
    if (!fill()) return -1;
  return static_cast<unsigned char>(scanner.buf[scanner.pos + k]);
}

// The line end itself has been consumed: the rest of the line becomes the
// current line text. Only its kept part is looked at, so that a file of
// lone carriage returns does not rescan the rest of the file at each one.
void lineend() {
  size_t k = 0;
  for (int c = peek(0); k < LINETEXT && c >= 0 && c != '\n'; c = peek(++k)) {
  }
  scanner.line.assign(scanner.buf + scanner.pos, k);
  scanner.lineno++;
}

int scanword() {
  size_t k = 1;
  while (iswordchar(peek(k))) k++;
  tokenvalue.text.assign(scanner.buf + scanner.pos, k);
  scanner.pos += k;
  const char *w = tokenvalue.text.c_str();
  for (const Keyword &kw : keywords) {
    bool same = kw.token == TK_CANCEL ? std::strcmp(w, kw.word) == 0 : CVstrcmpi(w, kw.word) == 0;
    if (same) {
      tokenvalue.number = kw.value;
      return kw.token;
    }
  }
  return TK_NAME;
}

// Digits beyond what an int32 holds make a TK_BADNUMBER, which the grammar
// rejects as a syntax error.
int scannumber() {
  bool negative = peek(0) == '-';
  size_t k = negative ? 1 : 0;
  int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
  int64_t value = 0;
  bool overflow = false;
  for (int c = peek(k); isdigit_(c); c = peek(++k)) {
    if (!overflow) value = value * 10 + (c - '0');
    if (value > limit) overflow = true;
  }
  scanner.pos += k;
  if (overflow) return TK_BADNUMBER;
  tokenvalue.number = static_cast<int32_t>(negative ? -value : value);
  return TK_NUMBER;
}

// A bar opens a string closed by a bar or by the line end; with neither
// before the end of the file it is an ordinary character.
int scanstring() {
  size_t k = 1;
  int c = peek(k);
  while (c >= 0 && c != '|' && c != '\n') c = peek(++k);
  if (c < 0) {
    scanner.pos++;
    tokenvalue.ch = '|';
    return TK_OTHER;
  }
  tokenvalue.text.assign(scanner.buf + scanner.pos + 1, k - 1);
  scanner.pos += k + 1;
  return TK_STRING;
}

}  // namespace

void loaderexit(const char *who, const char *what) {
  std::fprintf(stderr, "%s: %s\n", who, what);
  std::exit(2);
}

void scanrestart(FILE *f) {
  scanner.f = f;
  scanner.pos = scanner.len = 0;
  scanner.eof = f == nullptr;
  scanner.pendingcr = false;
  scanner.lineno = 0;
  scanner.line.clear();
  reserve(0);
}

int scan(void) {
  for (;;) {
    int c = peek(0);
    if (c < 0) return TK_EOF;
    if (c == '\n' || c == '\r') {
      scanner.pos++;
      lineend();
    } else if (c == ' ' || c == '\t' || c == ',') {
      scanner.pos++;
    } else if (c == '#') {
      while (c >= 0 && c != '\n') {
        scanner.pos++;
        c = peek(0);
      }
    } else if (isletter(c) || c == '@') {
      return scanword();
    } else if (isdigit_(c) || (c == '-' && isdigit_(peek(1)))) {
      return scannumber();
    } else if (c == '|') {
      return scanstring();
    } else {
      scanner.pos++;
      if (c == '(') return TK_OPEN;
      if (c == ')') return TK_CLOSE;
      tokenvalue.ch = c;
      return TK_OTHER;
    }
  }
}

int scanlineno(void) { return scanner.lineno; }

const char *scanline(void) { return scanner.line.c_str(); }

void scanerror(const char *message) {
  CVerror(CV_FATAL, "Error on line: %d.\nLine: |%s|\nMessage: %s.\n", scanner.lineno, scanner.line.c_str(),
          message);
  fault("the fatal error report returned");
}
