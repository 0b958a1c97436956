// grammar.cpp — the statement loop, operands, colour conversion and the
// loader's allocations.
#include "grammar.h"

#include "scanner.h"
#include "runtime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// The parser's state and the allocation test hook.
static struct Grammar {
  ParserState parser;
  int allocsleft = -1;  // test hook: allocations until one fails, -1 never
} grammar;

ParserState &parser(void) { return grammar.parser; }

namespace {
const char *const changedfile = "Interface file changed between the two passes.\n";
}

int nextrecord(int &next, int count) {
  if (next >= count) loadfatal("%s", changedfile);
  return next++;
}

// A file that lost records would leave them zeroed: a popup item without
// text, windows and buttons without names.
void checkfilled(void) {
  const ParserState &p = parser();
  bool same = p.nextwindow == nWin && p.nextpopup == nPopups && p.nextfunction == nFunctions &&
              p.nextmessage == nMessages && p.nextfield == nFields;
  for (int w = 0; same && w < nWin; w++)
    same = p.nextbutton[w] == Win[w].nwb && p.nextgraphic[w] == Win[w].ngraphics;
  for (int m = 0; same && m < nPopups; m++) same = p.nextitem[m] == Popups[m].nitems;
  if (!same) loadfatal("%s", changedfile);
}

void parsereset(bool filling) {
  std::vector<std::string> popupnames = std::move(grammar.parser.popupnames);
  grammar.parser = ParserState{};
  grammar.parser.filling = filling;
  if (filling) grammar.parser.popupnames = std::move(popupnames);
}

// Names and paths have no length limit, so the message is sized to fit.
void loadfatal(const char *fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string message(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(message.data(), message.size() + 1, fmt, again);
  va_end(again);
  CVerror(CV_FATAL, "%s", message.c_str());
  loaderexit("interface loader", "the fatal error report returned");
}

void warnlong(const char *fmt, const std::string &s) {
  if (s.size() > MAXNAMELEN) CVerror(CV_WARNING, fmt, s.c_str());
}

void expect(int token) {
  if (scan() != token) scanerror("parse error");
}

int number(void) {
  expect(TK_NUMBER);
  return tokenvalue.number;
}

std::string name(void) {
  expect(TK_NAME);
  return tokenvalue.text;
}

std::string text(void) {
  expect(TK_STRING);
  return tokenvalue.text;
}

// False at ")", true when a token of that kind follows instead; its value
// is the scanner's until the next scan.
static bool present(int token) {
  int t = scan();
  if (t == TK_CLOSE) return false;
  if (t != token) scanerror("parse error");
  return true;
}

std::optional<int> optionalnumber(void) {
  if (!present(TK_NUMBER)) return std::nullopt;
  int n = tokenvalue.number;
  expect(TK_CLOSE);
  return n;
}

std::optional<std::string> optionalname(void) {
  if (!present(TK_NAME)) return std::nullopt;
  std::string s = tokenvalue.text;
  expect(TK_CLOSE);
  return s;
}

static bool allocfails(void) {
  if (grammar.allocsleft < 0) return false;
  if (grammar.allocsleft == 0) return true;
  grammar.allocsleft--;
  return false;
}

void failallocafter(int n) { grammar.allocsleft = n; }

char *copytext(const std::string &s) {
  if (allocfails()) return nullptr;
  char *p = static_cast<char *>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

char *ownedcopy(const std::string &s, const char *nomemory, const std::string &about) {
  char *p = copytext(s);
  if (p == nullptr) loadfatal(nomemory, about.c_str());
  return p;
}

void *allocrecords(size_t n, size_t size) {
  if (allocfails()) return nullptr;
  return std::calloc(n ? n : 1, size);
}

uint8_t convertcolor(const char *c) {
  int i = findcolor(c, -1, -1);
  if (i < 0) loadfatal("convertcolor: color alias not found.\n\tAlias = |%s|\n", c);
  return static_cast<uint8_t>(i);
}

uint8_t colour(const std::string &operand) { return convertcolor(operand.c_str()); }

CVcommandfunc command(const std::string &operand) { return findcommand(operand.c_str(), 1); }

// Markers stand alone; every other statement is a keyword and its operands.
static void statement(int t) {
  switch (t) {
    case TK_PALETTE:
    case TK_END: return;
    case TK_OPEN: palette_entry(); return;
    case TK_ALIAS: alias_statement(); return;
    case TK_HIGHLIGHT: highlight_statement(); return;
    case TK_SPEEDUP: speedup_statement(); return;
    case TK_COLORLIST: colorlist_statement(); return;
    case TK_BUTTONSTUFF: buttonstuff_statement(); return;
    case TK_CANCEL: cancel_statement(); return;
    case TK_FUNCTION: function_statement(); return;
    case TK_REDRAWFUNC: redrawfunc_statement(); return;
    case TK_MSG: msg_statement(); return;
    case TK_POPUP: popup_statement(); return;
    case TK_PLABEL: plabel_statement(); return;
    case TK_WINDOW: window_statement(); return;
    case TK_BUTTON: button_statement(tokenvalue.number); return;
    case TK_DRAGAREA: dragarea_statement(); return;
    case TK_LINE: line_statement(); return;
    case TK_RECT: rect_statement(); return;
    case TK_LABEL: label_statement(tokenvalue.number); return;
    case TK_FIELD: field_statement(); return;
    default: scanerror("parse error");
  }
}

// file -> statement | file statement
void parse(void) {
  for (int t = scan(); t != TK_EOF; t = scan()) {
    statement(t);
    grammar.parser.statements++;
  }
  if (grammar.parser.statements == 0) scanerror("parse error");
}
