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

struct {
  FILE *f = nullptr;
  char *buf = nullptr;   // unread input is buf[pos, len)
  size_t cap = 0;
  size_t pos = 0;
  size_t len = 0;
  bool eof = true;
  bool pendingcr = false;  // a carriage return that may begin a CR LF pair
  int lineno = 0;
  std::string line;
} S;

[[noreturn]] void fault(const char *what) {
  std::fprintf(stderr, "interface file scanner: %s\n", what);
  std::exit(2);
}

bool isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isdigit_(int c) { return c >= '0' && c <= '9'; }
bool iswordchar(int c) { return isletter(c) || isdigit_(c) || c == '_'; }

void reserve(size_t need) {
  if (S.len + need + 2 <= S.cap) return;
  if (S.pos > 0) {  // drop what has been scanned before growing
    std::memmove(S.buf, S.buf + S.pos, S.len - S.pos);
    S.len -= S.pos;
    S.pos = 0;
  }
  size_t cap = S.cap ? S.cap : INITIAL;
  while (S.len + need + 2 > cap) cap *= 2;
  if (cap == S.cap) return;
  char *p = static_cast<char *>(std::realloc(S.buf, cap));
  if (p == nullptr) fault("out of memory for the input buffer");
  S.buf = p;
  S.cap = cap;
}

// Reads one more block, turning CR LF pairs into LF as text mode does.
// Returns false at end of file.
bool fill() {
  if (S.eof) return false;
  if (S.f == nullptr) fault("no input file");
  reserve(BLOCK + 1);
  char block[BLOCK];
  size_t n = std::fread(block, 1, BLOCK, S.f);
  if (std::ferror(S.f)) fault("cannot read the interface file");
  if (n == 0) {
    S.eof = true;
    if (!S.pendingcr) return false;
    S.buf[S.len++] = '\r';
    S.pendingcr = false;
    return true;
  }
  for (size_t i = 0; i < n; i++) {
    char c = block[i];
    if (S.pendingcr) {
      S.pendingcr = false;
      if (c != '\n') S.buf[S.len++] = '\r';
    }
    if (c == '\r')
      S.pendingcr = true;
    else
      S.buf[S.len++] = c;
  }
  return true;
}

// Character k places ahead of the scan position, or -1 past the end.
int peek(size_t k) {
  while (S.pos + k >= S.len)
    if (!fill()) return -1;
  return static_cast<unsigned char>(S.buf[S.pos + k]);
}

// The line end itself has been consumed: the rest of the line becomes the
// current line text. Only its kept part is looked at, so that a file of
// lone carriage returns does not rescan the rest of the file at each one.
void lineend() {
  size_t k = 0;
  for (int c = peek(0); k < LINETEXT && c >= 0 && c != '\n'; c = peek(++k)) {
  }
  S.line.assign(S.buf + S.pos, k);
  S.lineno++;
}

int scanword() {
  size_t k = 1;
  while (iswordchar(peek(k))) k++;
  tokenvalue.text.assign(S.buf + S.pos, k);
  S.pos += k;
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
  S.pos += k;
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
    S.pos++;
    tokenvalue.ch = '|';
    return TK_OTHER;
  }
  tokenvalue.text.assign(S.buf + S.pos + 1, k - 1);
  S.pos += k + 1;
  return TK_STRING;
}

}  // namespace

void scanrestart(FILE *f) {
  S.f = f;
  S.pos = S.len = 0;
  S.eof = f == nullptr;
  S.pendingcr = false;
  S.lineno = 0;
  S.line.clear();
  reserve(0);
}

int scan(void) {
  for (;;) {
    int c = peek(0);
    if (c < 0) return TK_EOF;
    if (c == '\n' || c == '\r') {
      S.pos++;
      lineend();
    } else if (c == ' ' || c == '\t' || c == ',') {
      S.pos++;
    } else if (c == '#') {
      while (c >= 0 && c != '\n') {
        S.pos++;
        c = peek(0);
      }
    } else if (isletter(c) || c == '@') {
      return scanword();
    } else if (isdigit_(c) || (c == '-' && isdigit_(peek(1)))) {
      return scannumber();
    } else if (c == '|') {
      return scanstring();
    } else {
      S.pos++;
      if (c == '(') return TK_OPEN;
      if (c == ')') return TK_CLOSE;
      tokenvalue.ch = c;
      return TK_OTHER;
    }
  }
}

int scanlineno(void) { return S.lineno; }

const char *scanline(void) { return S.line.c_str(); }

void scanerror(const char *message) {
  CVerror(-1, "Error on line: %d.\nLine: |%s|\nMessage: %s.\n", S.lineno, S.line.c_str(), message);
  fault("the fatal error report returned");
}
