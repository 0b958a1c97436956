// grammar_objects.cpp — functions, the redraw hook, messages, popup menus
// and their items, and fields.
#include "grammar.h"

#include "drawing_state.h"
#include "runtime.h"
#include "scanner.h"

// statement -> FUNCTION "(" name number number ")"
//            | FUNCTION "(" name number number number ")"
void function_statement(void) {
  expect(TK_OPEN);
  std::string fname = name();
  number();
  int enabled = number();
  optionalnumber();  // read and ignored
  ParserState &p = parser();
  if (!p.filling) {
    p.nfunctions++;
    return;
  }
  CVfunction &f = Functions[nextrecord(p.nextfunction, nFunctions)];
  warnlong("Function name too long: |%s|.\n", fname);
  f.name = ownedcopy(fname, "Out of memory for function |%s|.\n");
  f.enabled = enabled;
  f.func = command(fname);
}

// statement -> REDRAWFUNC "(" name ")"
void redrawfunc_statement(void) {
  expect(TK_OPEN);
  std::string c = name();
  expect(TK_CLOSE);
  if (parser().filling) redrawhook = findcommand(c.c_str(), 0);
}

// statement -> MSG "(" name string ")"
void msg_statement(void) {
  expect(TK_OPEN);
  std::string mname = name();
  std::string mtext = text();
  expect(TK_CLOSE);
  ParserState &p = parser();
  if (!p.filling) {
    p.nmessages++;
    return;
  }
  CVmessage &m = Messages[nextrecord(p.nextmessage, nMessages)];
  m.name = ownedcopy(mname, "Out of memory for message |%s|.\n");
  m.text = ownedcopy(mtext, "Out of memory for message |%s|.\n", mname);
}

// statement -> POPUP "(" name number number name name name name number ")"
//            | POPUP "(" name number number name name name name number name ")"
// The short form gives active, inactive, background and border colours;
// the long form background, active, inactive, border and then a command.
void popup_statement(void) {
  expect(TK_OPEN);
  std::string pname = name();
  int x = number(), y = number();
  std::string c[4];
  for (std::string &s : c) s = name();
  int checks = number();
  std::optional<std::string> cmd = optionalname();
  bool longform = cmd.has_value();
  ParserState &p = parser();
  if (!p.filling) {
    if (p.popups.size() >= MAXPOPUPS) loadfatal(CV_TOOMANYPOPUPS);
    p.popups.push_back({});
    p.popupnames.push_back(pname);
    return;
  }
  p.popup = nextrecord(p.nextpopup, nPopups);
  p.nextitem.push_back(0);
  CVpopup &m = Popups[p.popup];
  warnlong("Name too long: |%s|.\n", pname);
  m.name = ownedcopy(pname, "Out of mempry for popup |%s|.\n");
  m.x = x;
  m.y = y;
  // The background is converted first in both forms.
  const std::string &bg = longform ? c[0] : c[2];
  const std::string &on = longform ? c[1] : c[0];
  const std::string &off = longform ? c[2] : c[1];
  m.bg = colour(bg);
  m.oncolor = colour(on);
  m.offcolor = colour(off);
  m.border = colour(c[3]);
  m.checks = checks;
  m.w = 0;
  m.h = 0;
  m.active = 0;
  m.func = longform ? command(*cmd) : nullptr;
}

// Items widen their popup to the bold text width plus margins.
static void widenpopup(CVpopup &m, const char *itemtext) {
  DrawingGuard guard(KEEP_FONT);
  CVPsetfont(15);
  int w = CVPtextwidth(itemtext) + POPUP_MARGINS + (m.checks ? POPUP_CHECKS : 0);
  if (w > m.w) m.w = w;
}

// statement -> PLABEL "(" name number name string ")"
//            | PLABEL "(" name number name string number ")"
void plabel_statement(void) {
  expect(TK_OPEN);
  std::string iname = name();
  int state = number();
  std::string cmd = name();
  std::string itext = text();
  int checked = optionalnumber().value_or(0);
  ParserState &p = parser();
  // An item has nowhere to go before the first popup.
  bool nopopup = p.filling ? p.popup < 0 : p.popups.empty();
  if (nopopup) scanerror("PLABEL before any POPUP statement");
  if (!p.filling) {
    p.popups.back().items++;
    return;
  }
  CVpopup &m = Popups[p.popup];
  CVmenuitem &it = m.item[nextrecord(p.nextitem[p.popup], m.nitems)];
  it.name = ownedcopy(iname, "Out of memory for plabel |%s|.\n");
  it.state = static_cast<int8_t>(state);
  it.func = command(cmd);
  it.text = ownedcopy(itext, "Out of memory for plabel |%s|.\n", iname);
  it.checked = checked;
  widenpopup(m, it.text);
}

// statement -> FIELD "(" name number number number number name ")"
void field_statement(void) {
  expect(TK_OPEN);
  std::string fname = name();
  int x = number(), y = number(), w = number(), h = number();
  std::string c = name();
  expect(TK_CLOSE);
  ParserState &p = parser();
  if (!p.filling) {
    p.nfields++;
    return;
  }
  CVfield &f = Fields[nextrecord(p.nextfield, nFields)];
  f.name = ownedcopy(fname, "Out of memory for field |%s|.\n");
  f.x = x;
  f.y = y;
  f.w = w;
  f.h = h;
  f.color = colour(c);
}
