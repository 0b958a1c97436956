// grammar_window.cpp — windows and what belongs to them: buttons, drag
// areas, lines, rectangles and labels.
#include "grammar.h"

#include "scanner.h"
#include "runtime.h"

#include <string>

// Counting pass: a statement before any window is counted nowhere; the
// filling pass reports it.
static void countbutton(void) {
  ParserState &p = parser();
  if (!p.windows.empty()) p.windows.back().buttons++;
}

static void countgraphic(void) {
  ParserState &p = parser();
  if (!p.windows.empty()) p.windows.back().graphics++;
}

static CVgraphic &nextgraphic(const char *nowindow) {
  ParserState &p = parser();
  if (p.window < 0) loadfatal("%s", nowindow);
  CVwindow &w = Win[p.window];
  return w.graphics[nextrecord(p.nextgraphic[p.window], w.ngraphics)];
}

static CVbutton &nextbutton(const std::string &bname) {
  ParserState &p = parser();
  if (p.window < 0) loadfatal("No active window for line.\n");
  CVwindow &w = Win[p.window];
  CVbutton &b = w.wb[nextrecord(p.nextbutton[p.window], w.nwb)];
  warnlong("Name too long: |%s|\n", bname);
  b.name = ownedcopy(bname, "Out of memory for button name - |%s|.\n");
  return b;
}

// statement -> WINDOW "(" name number number number number name name name
//              number number number ")"
void window_statement(void) {
  expect(TK_OPEN);
  std::string wname = name();
  int x = number(), y = number(), w = number(), h = number();
  std::string fg = name(), bg = name(), border = name();
  int borderwidth = number(), level = number(), bstore = number();
  expect(TK_CLOSE);
  ParserState &p = parser();
  if (!p.filling) {
    if (p.windows.size() >= MAXWINDOWS) loadfatal(CV_TOOMANYWINDOWS);
    p.windows.push_back({});
    return;
  }
  p.window = nextrecord(p.nextwindow, nWin);
  p.nextbutton.push_back(0);
  p.nextgraphic.push_back(0);
  CVwindow &win = Win[p.window];
  warnlong("Name too long: |%s|.\n", wname);
  win.name = ownedcopy(wname, "Out of memory for window |%s|.\n");
  win.x = x;
  win.y = y;
  win.w = w;
  win.h = h;
  win.fg = colour(fg);
  win.bg = colour(bg);
  win.border = colour(border);
  win.borderwidth = borderwidth;
  win.level = level;
  // A negative slot would index outside the backing store.
  if (bstore < 0) scanerror("Negative backing store number in WINDOW statement");
  win.bstore = bstore;
  win.usebstore = 0;
  win.modal = 0;
}

// Escapes: \^ \v \< \> set the arrow and vanish; \c keeps c.
static std::string unescape(const std::string &label, char &arrow) {
  std::string out;
  arrow = 0;
  for (size_t i = 0; i < label.size(); i++) {
    if (label[i] != '\\') {
      out += label[i];
      continue;
    }
    if (++i == label.size()) break;  // a trailing backslash escapes nothing
    char c = label[i];
    if (c == '^' || c == 'v' || c == '<' || c == '>')
      arrow = c;
    else
      out += c;
  }
  return out;
}

// "@name" opens that popup, which must be declared above the button.
static int buttonpopup(const std::string &bname, const std::string &cmd) {
  if (cmd.empty() || cmd[0] != '@') return -1;
  ParserState &p = parser();
  const char *pname = cmd.c_str() + 1;
  int i = getname(Popups, sizeof(CVpopup), p.nextpopup, pname, nullptr);
  if (i >= 0) return i;
  for (size_t k = p.nextpopup; k < p.popupnames.size(); k++)
    if (CVstrcmpi(p.popupnames[k].c_str(), pname) == 0)
      scanerror(("Button |" + bname + "| opens popup |" + pname +
                 "|, which is declared only after it")
                    .c_str());
  return getname(Popups, sizeof(CVpopup), p.nextpopup, pname, "popup");
}

// statement -> BUTTON "(" name string number number number number name name
//              name name number number number name ")"
// (BUTTON or BUTTONS: bold is 1 for BUTTON)
void button_statement(int bold) {
  expect(TK_OPEN);
  std::string bname = name();
  std::string label = text();
  int x = number(), y = number(), w = number(), h = number();
  std::string on = name(), off = name(), face = name(), cmd = name();
  int raised = number(), state = number(), repeat = number();
  std::string align = name();
  expect(TK_CLOSE);
  if (!parser().filling) return countbutton();
  CVbutton &b = nextbutton(bname);
  warnlong("Label too long: |%s|\n", label);
  b.label = ownedcopy(unescape(label, b.arrow), "Out of memory for button |%s|.\n", bname);
  b.x = x;
  b.y = y;
  b.w = w;
  b.h = h;
  b.oncolor = colour(on);
  b.offcolor = colour(off);
  b.face = colour(face);
  b.func = command(cmd);
  b.raised = raised;
  b.state = static_cast<int8_t>(state);
  b.repeat = repeat;
  b.align = align[0];
  b.popup = buttonpopup(bname, cmd);
  b.dragarea = 0;
  b.font = bold ? 15 : 10;
}

// statement -> DRAGAREA "(" name number number number number name name number ")"
void dragarea_statement(void) {
  expect(TK_OPEN);
  std::string dname = name();
  int x = number(), y = number(), w = number(), h = number();
  std::string face = name(), cmd = name();
  int state = number();
  expect(TK_CLOSE);
  if (!parser().filling) return countbutton();
  CVbutton &b = nextbutton(dname);
  b.label = nullptr;
  b.x = x;
  b.y = y;
  b.w = w;
  b.h = h;
  b.face = colour(face);
  b.func = command(cmd);
  b.state = static_cast<int8_t>(state);
  b.oncolor = 16;
  b.offcolor = 16;
  b.font = 15;
  b.raised = 0;
  b.repeat = 0;
  b.arrow = 0;
  b.dragarea = 1;
  b.popup = -1;
  b.align = 0;
}

// statement -> LINE "(" number number number number number name ")"
void line_statement(void) {
  expect(TK_OPEN);
  int x1 = number(), y1 = number(), x2 = number(), y2 = number(), thickness = number();
  std::string c = name();
  expect(TK_CLOSE);
  if (!parser().filling) return countgraphic();
  CVgraphic &g = nextgraphic("No active window for line.\n");
  g.x = x1;
  g.y = y1;
  g.x2 = x2;
  g.y2 = y2;
  g.color = colour(c);
  g.kind = thickness == 1 ? CVG_LINE : CVG_THICKLINE;
  g.fill = 0;
  g.text = nullptr;
}

// statement -> RECT "(" number number number number name number name ")"
void rect_statement(void) {
  expect(TK_OPEN);
  int x = number(), y = number(), w = number(), h = number();
  std::string c = name();
  int style = number();
  std::string fill = name();
  expect(TK_CLOSE);
  if (!parser().filling) return countgraphic();
  CVgraphic &g = nextgraphic("No active window for .\n");
  g.x = x;
  g.y = y;
  g.x2 = w;
  g.y2 = h;
  g.color = colour(c);
  g.kind = style == 1 ? CVG_RECT : CVG_DOUBLERECT;
  g.fill = CVstrcmpi(fill.c_str(), "fill") == 0 ? 1 : 0;
  g.text = nullptr;
}

// statement -> LABEL "(" number number name string ")"
//            | LABEL "(" number number name string name ")"
// (LABEL or LABELS: bold is 1 for LABEL)
void label_statement(int bold) {
  expect(TK_OPEN);
  int x = number(), y = number();
  std::string c = name();
  std::string ltext = text();
  std::optional<std::string> shadow = optionalname();
  if (!parser().filling) return countgraphic();
  CVgraphic &g = nextgraphic("No active window for label.\n");
  g.x = x;
  g.y = y;
  g.color = colour(c);
  g.text = ownedcopy(ltext, "Out of memory for label |%s|.\n");
  g.bgcolor = shadow ? colour(*shadow) : 255;
  g.kind = bold ? CVG_LABEL : CVG_LABELS;
  g.fill = 0;
}
