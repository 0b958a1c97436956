// The interface file's statements and what each puts into the tables.
#include "loader_fixture.h"
#include "runtime.h"

#include <set>

namespace {

using InterfaceGrammarTest = LoaderTest;

const char *example = R"(PALETTE
(dred 45 0 0)
(sky 20 40 63)
END
ALIAS (frame dgray)
HIGHLIGHT (white)
SPEEDUP (2)
BUTTONSTUFF (black 1 white frame)
COLORLIST (black white frame dred sky)
CANCEL (a b c d)
MSG (hm10 |Choose a decade from the Decade menu.|)
FUNCTION (startup 0 1)
FUNCTION (@Startup 5 0 7)
REDRAWFUNC (redrawf)
POPUP (decade 100 30 lgray black dgray black 1 decade)
PLABEL (d1960 1 d1960 |1960|)
PLABEL (d1990 255 @d1990 |1990| 1)
WINDOW (root 0 0 640 480 black lgray frame 2 1 0)
BUTTON (decadeb |Decade \v| 10 5 90 20 black dgray lgray @decade 1 1 0 left)
BUTTONS (quitb |Quit| 540 5 90 20 black dgray lgray doquit 1 1 0 Center)
DRAGAREA (mapdrag 10 40 400 300 lgray get_map_pos 1)
LINE (0 30 639 30 1 black)
RECT (420 40 200 120 white 1 FILL)
LABEL (430 60 black |Population|)
LABELS (430 80 black |thousands| white)
FIELD (popfield 430 100 120 16 white)
WINDOW (empty 1 2 3 4 white black sky 0 0 2)
LINE (1 2 3 4 3 sky)
RECT (5 6 7 8 dred 2 hollow)
)";

TEST_F(InterfaceGrammarTest, ExampleFileFillsEveryRecord) {
  load(example);
  // palette, aliases, settings
  EXPECT_STREQ(PaletteNames[8], "dred");
  EXPECT_STREQ(PaletteNames[9], "sky");
  EXPECT_EQ(PaletteNames[10], nullptr);
  EXPECT_EQ(nPaletteNames, 10);
  EXPECT_EQ(PaletteRGB[9][0], 20);
  EXPECT_EQ(PaletteRGB[9][2], 63);
  EXPECT_EQ(PaletteRGB[2][0], 50);  // defaults in place
  EXPECT_EQ(nAliases, 1);
  EXPECT_STREQ(Aliases[0], "frame");
  EXPECT_STREQ(AliasColors[0], "dgray");
  EXPECT_STREQ(Aliases[1], "");
  EXPECT_EQ(highlightcolor, 1);
  EXPECT_EQ(speedup, 2);
  EXPECT_EQ(framecolor, 0);
  EXPECT_EQ(strikeinactive, 1);
  EXPECT_EQ(lightcolor, 1);
  EXPECT_EQ(darkcolor, 2);
  ASSERT_EQ(nColorLists, 1);
  EXPECT_EQ(std::vector<int>(ColorLists[0], ColorLists[0] + 5), (std::vector<int>{0, 1, 2, 8, 9}));
  EXPECT_EQ(redrawhook, fake("redrawf"));

  ASSERT_EQ(nMessages, 1);
  EXPECT_STREQ(Messages[0].name, "hm10");
  EXPECT_STREQ(Messages[0].text, "Choose a decade from the Decade menu.");
  ASSERT_EQ(nFunctions, 2);
  EXPECT_STREQ(Functions[0].name, "startup");
  EXPECT_EQ(Functions[0].enabled, 1);
  EXPECT_EQ(Functions[0].func, fake("startup"));
  EXPECT_STREQ(Functions[1].name, "@Startup");
  EXPECT_EQ(Functions[1].enabled, 0);
  EXPECT_EQ(Functions[1].func, fake("startup"));

  ASSERT_EQ(nPopups, 1);
  const CVpopup &p = Popups[0];
  EXPECT_STREQ(p.name, "decade");
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 30);
  EXPECT_EQ(p.bg, 4);  // long form: background first
  EXPECT_EQ(p.oncolor, 0);
  EXPECT_EQ(p.offcolor, 2);
  EXPECT_EQ(p.border, 0);
  EXPECT_EQ(p.checks, 1);
  EXPECT_EQ(p.active, 0);
  EXPECT_EQ(p.func, fake("decade"));
  ASSERT_EQ(p.nitems, 2);
  EXPECT_STREQ(p.item[0].name, "d1960");
  EXPECT_STREQ(p.item[0].text, "1960");
  EXPECT_EQ(p.item[0].state, 1);
  EXPECT_EQ(p.item[0].checked, 0);
  EXPECT_EQ(p.item[0].func, fake("d1960"));
  EXPECT_EQ(p.item[1].state, -1);  // low 8 bits of 255
  EXPECT_EQ(p.item[1].checked, 1);
  EXPECT_EQ(p.item[1].func, fake("d1990"));
  // The widest item in bold, 28 (7 7 7 7 for either year), and margins of 10
  // and 10 for the check column.
  EXPECT_EQ(p.w, 48);

  ASSERT_EQ(nWin, 2);
  const CVwindow &w = Win[0];
  EXPECT_STREQ(w.name, "root");
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.w, 640);
  EXPECT_EQ(w.h, 480);
  EXPECT_EQ(w.fg, 0);
  EXPECT_EQ(w.bg, 4);
  EXPECT_EQ(w.border, 2);
  EXPECT_EQ(w.borderwidth, 2);
  EXPECT_EQ(w.level, 1);
  EXPECT_EQ(w.bstore, 0);
  EXPECT_EQ(w.usebstore, 0);
  EXPECT_EQ(w.modal, 0);
  ASSERT_EQ(w.nwb, 3);
  const CVbutton &b = w.wb[0];
  EXPECT_STREQ(b.name, "decadeb");
  EXPECT_STREQ(b.label, "Decade ");
  EXPECT_EQ(b.arrow, 'v');
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(b.h, 20);
  EXPECT_EQ(b.oncolor, 0);
  EXPECT_EQ(b.offcolor, 2);
  EXPECT_EQ(b.face, 4);
  EXPECT_EQ(b.func, fake("decade"));
  EXPECT_EQ(b.popup, 0);
  EXPECT_EQ(b.raised, 1);
  EXPECT_EQ(b.state, 1);
  EXPECT_EQ(b.repeat, 0);
  EXPECT_EQ(b.align, 'l');  // first character as written
  EXPECT_EQ(b.font, 15);
  EXPECT_EQ(b.dragarea, 0);
  EXPECT_EQ(w.wb[1].font, 10);
  EXPECT_EQ(w.wb[1].popup, -1);
  EXPECT_EQ(w.wb[1].align, 'C');
  EXPECT_EQ(w.wb[1].func, fake("doquit"));
  const CVbutton &d = w.wb[2];
  EXPECT_STREQ(d.name, "mapdrag");
  EXPECT_EQ(d.label, nullptr);
  EXPECT_EQ(d.w, 400);
  EXPECT_EQ(d.face, 4);
  EXPECT_EQ(d.func, fake("get_map_pos"));
  EXPECT_EQ(d.state, 1);
  EXPECT_EQ(d.oncolor, 16);
  EXPECT_EQ(d.offcolor, 16);
  EXPECT_EQ(d.font, 15);
  EXPECT_EQ(d.raised, 0);
  EXPECT_EQ(d.repeat, 0);
  EXPECT_EQ(d.arrow, 0);
  EXPECT_EQ(d.dragarea, 1);

  ASSERT_EQ(w.ngraphics, 4);
  const CVgraphic *g = w.graphics;
  EXPECT_EQ(g[0].kind, CVG_LINE);
  EXPECT_EQ(g[0].x2, 639);
  EXPECT_EQ(g[0].color, 0);
  EXPECT_EQ(g[1].kind, CVG_RECT);
  EXPECT_EQ(g[1].x2, 200);
  EXPECT_EQ(g[1].y2, 120);
  EXPECT_EQ(g[1].fill, 1);
  EXPECT_EQ(g[1].color, 1);
  EXPECT_EQ(g[2].kind, CVG_LABEL);
  EXPECT_STREQ(g[2].text, "Population");
  EXPECT_EQ(g[2].bgcolor, 255);
  EXPECT_EQ(g[3].kind, CVG_LABELS);
  EXPECT_EQ(g[3].bgcolor, 1);
  EXPECT_EQ(g[3].y, 80);

  const CVwindow &e = Win[1];
  EXPECT_EQ(e.nwb, 0);
  EXPECT_EQ(e.wb, nullptr);
  EXPECT_EQ(e.bstore, 2);
  EXPECT_EQ(e.border, 9);
  ASSERT_EQ(e.ngraphics, 2);
  EXPECT_EQ(e.graphics[0].kind, CVG_THICKLINE);
  EXPECT_EQ(e.graphics[1].kind, CVG_DOUBLERECT);
  EXPECT_EQ(e.graphics[1].fill, 0);

  ASSERT_EQ(nFields, 1);
  EXPECT_STREQ(Fields[0].name, "popfield");
  EXPECT_EQ(Fields[0].x, 430);
  EXPECT_EQ(Fields[0].h, 16);
  EXPECT_EQ(Fields[0].color, 1);
  EXPECT_EQ(errors(), "");  // no warnings
}

TEST_F(InterfaceGrammarTest, MarkersOnlyGiveEmptyTables) {
  load("PALETTE\nEND\n");
  EXPECT_EQ(nWin, 0);
  EXPECT_EQ(Win, nullptr);
  EXPECT_EQ(nPopups, 0);
  EXPECT_EQ(Popups, nullptr);
  EXPECT_EQ(Fields, nullptr);
  EXPECT_EQ(Messages, nullptr);
  EXPECT_EQ(Functions, nullptr);
  EXPECT_EQ(nPaletteNames, 8);
  EXPECT_STREQ(PaletteNames[7], "peach");
}

TEST_F(InterfaceGrammarTest, PaletteEntriesTakeFreeSlotsThenReplaceDefaults) {
  load("(red 63 0 0) (black 10 10 10) (White 9 9 9) (DGRAY 10 11 12)");
  EXPECT_STREQ(PaletteNames[8], "red");
  EXPECT_EQ(PaletteRGB[8][0], 63);
  EXPECT_EQ(PaletteRGB[0][0], 0);   // black and white keep their components
  EXPECT_EQ(PaletteRGB[1][0], 63);
  EXPECT_EQ(PaletteRGB[2][1], 11);  // dgray recoloured in place
  EXPECT_EQ(nPaletteNames, 9);

  // Fourteen new names: slots 8 to 15, then dgray .. peach.
  std::string file;
  for (int i = 0; i < 14; i++) file += "(c" + std::to_string(i) + " " + std::to_string(i) + " 300 0)\n";
  load(file);
  const int slots[14] = {8, 9, 10, 11, 12, 13, 14, 15, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 14; i++) {
    EXPECT_EQ(std::string(PaletteNames[slots[i]]), "c" + std::to_string(i));
    EXPECT_EQ(PaletteRGB[slots[i]][0], i);
    EXPECT_EQ(PaletteRGB[slots[i]][1], 300 & 0xFF);  // low 8 bits
  }
  EXPECT_EQ(PaletteNames[16], nullptr);
  EXPECT_EQ(findcolorname("dgray", PaletteNames), -1);
  EXPECT_EQ(loadfails(file + "(c14 1 1 1)"),
            "Too many colors.\nPalette was initialized with 16 colors.\nLast color: |c14|.\n");
}

TEST_F(InterfaceGrammarTest, PaletteOf256ReplacesDefaultsOnlyWhenFull) {
  palettesize = 256;
  std::string file;
  for (int i = 0; i < 249; i++) file += "(c" + std::to_string(i) + " 1 2 3)\n";
  load(file);
  EXPECT_STREQ(PaletteNames[255], "c247");
  EXPECT_STREQ(PaletteNames[2], "c248");
  EXPECT_EQ(PaletteNames[256], nullptr);
}

TEST_F(InterfaceGrammarTest, OldPaletteEntryIsFatalOnlyWhenFilling) {
  write("ui.txt", "(red 8 63 0 0)\n");
  countinterface("ui.txt");  // the counting pass accepts it
  EXPECT_EQ(loadfails("(red 8 63 0 0)\n"),
            "This interface file uses an old palette entry syntax.\n"
            "  You can no longer set the index of a palette entry in the interface file.\n"
            "  Please contact Project Corvana about this problem.\n");
}

TEST_F(InterfaceGrammarTest, AliasesFollowOneLevel) {
  load("ALIAS (frame dgray) ALIAS (white lblue) ALIAS (ghost nosuch) HIGHLIGHT (FRAME)");
  EXPECT_EQ(highlightcolor, 2);
  load("ALIAS (white lblue) HIGHLIGHT (white)");  // palette names come first
  EXPECT_EQ(highlightcolor, 1);
  const char *alias2 = "ALIAS (frame dgray) ALIAS (frame2 frame) HIGHLIGHT (frame2)";
  EXPECT_EQ(loadfails(alias2), "convertcolor: color alias not found.\n\tAlias = |frame2|\n");
  EXPECT_EQ(loadfails("ALIAS (ghost nosuch) SPEEDUP (3) HIGHLIGHT (ghost)"),
            "convertcolor: color alias not found.\n\tAlias = |ghost|\n");
}

TEST_F(InterfaceGrammarTest, AliasAndColourListLimits) {
  std::string aliases;
  for (int i = 0; i < 50; i++) aliases += "ALIAS (a" + std::to_string(i) + " white)\n";
  load(aliases + "HIGHLIGHT (a49)");
  EXPECT_EQ(nAliases, 50);
  EXPECT_EQ(highlightcolor, 1);
  EXPECT_EQ(loadfails(aliases + "ALIAS (one more)"), "Too many aliases.\n");

  std::string lists;
  for (int i = 0; i < 5; i++) lists += "COLORLIST (black white dgray mgray lgray)\n";
  load(lists);
  EXPECT_EQ(nColorLists, 5);
  EXPECT_EQ(ColorLists[4][4], 4);
  EXPECT_EQ(loadfails(lists + "COLORLIST (black white dgray mgray lgray)"), "Too many colorlists.\n");
}

std::string windows(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "WINDOW (w" + std::to_string(i) + " 0 0 10 10 black white black 1 0 0)\n";
  return s;
}

std::string popups(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += "POPUP (p" + std::to_string(i) + " 0 0 black white black white 0)\n";
  return s;
}

TEST_F(InterfaceGrammarTest, WindowAndPopupLimits) {
  load(windows(99));
  EXPECT_EQ(nWin, 99);
  EXPECT_STREQ(Win[98].name, "w98");
  releasetables();
  EXPECT_EQ(loadfails(windows(100)), "Too many windows declared in interface file\n");
  EXPECT_EQ(Win, nullptr);  // ended before any allocation

  load(popups(24));
  EXPECT_EQ(nPopups, 24);
  releasetables();
  EXPECT_EQ(loadfails(popups(25)), "Too many popup menus declared in interface file\n");
  EXPECT_EQ(Popups, nullptr);
}

TEST_F(InterfaceGrammarTest, PopupFormsAndItems) {
  load("POPUP (s 1 2 black white dgray mgray 0)\n"
       "PLABEL (i1 256 pick |A longer item text|)\n"
       "PLABEL (i2 0 pick |x| 1)\n"
       "POPUP (l 3 4 black white dgray mgray 1 pick)\n"
       "POPUP (none 0 0 black white dgray mgray 0)\n");
  ASSERT_EQ(nPopups, 3);
  const CVpopup &s = Popups[0];
  EXPECT_EQ(s.oncolor, 0);
  EXPECT_EQ(s.offcolor, 1);
  EXPECT_EQ(s.bg, 2);
  EXPECT_EQ(s.border, 3);
  EXPECT_EQ(s.func, nullptr);
  EXPECT_EQ(s.item[0].state, 0);  // low 8 bits of 256
  EXPECT_EQ(s.item[0].checked, 0);
  EXPECT_EQ(s.item[1].checked, 1);
  // Bold "A longer item text" is 106 wide, and no check column: 106 + 10.
  EXPECT_EQ(s.w, 116);
  const CVpopup &l = Popups[1];
  EXPECT_EQ(l.bg, 0);
  EXPECT_EQ(l.oncolor, 1);
  EXPECT_EQ(l.offcolor, 2);
  EXPECT_EQ(l.border, 3);
  EXPECT_EQ(l.func, fake("pick"));
  EXPECT_EQ(l.nitems, 0);
  EXPECT_NE(l.item, nullptr);  // allocated even when empty
  EXPECT_EQ(l.w, 0);
}

TEST_F(InterfaceGrammarTest, ButtonLabelEscapesAndWarnings) {
  std::string longname(40, 'n');
  load("WINDOW (root 0 0 640 480 black white black 1 1 0)\n"
       "BUTTON (up |\\^Up| 0 0 10 10 black white black pick 0 1 0 L)\n"
       "BUTTON (keep |a\\nb\\\\c| 0 0 10 10 black white black pick 0 1 0 R)\n"
       "BUTTON (last |\\<x\\>| 0 0 10 10 black white black pick 0 -1 1 C)\n"
       "BUTTON (" + longname + " |@@| 0 0 10 10 black white black pick 0 1 0 C)\n"
       "BUTTONS (b |a label that is longer than 31 chars| 0 0 1 1 black white black pick 0 1 0 C)\n");
  const CVbutton *b = Win[0].wb;
  EXPECT_STREQ(b[0].label, "Up");
  EXPECT_EQ(b[0].arrow, '^');
  EXPECT_STREQ(b[1].label, "anb\\c");
  EXPECT_EQ(b[1].arrow, 0);
  EXPECT_STREQ(b[2].label, "x");
  EXPECT_EQ(b[2].arrow, '>');
  EXPECT_EQ(b[2].state, -1);
  EXPECT_EQ(b[2].repeat, 1);
  EXPECT_EQ(std::string(b[3].name), longname);
  EXPECT_STREQ(b[3].label, "@@");
  EXPECT_EQ(errors(), "Name too long: |" + longname + "|\n"
                      "Label too long: |a label that is longer than 31 chars|\n");
}

TEST_F(InterfaceGrammarTest, NameWarningsOfOtherObjects) {
  std::string n(32, 'z');
  load("WINDOW (" + n + " 0 0 1 1 black white black 1 0 0)\n"
       "POPUP (" + n + " 0 0 black white black white 0)\n"
       "FUNCTION (a_command_whose_name_is_too_long 0 1)\n"
       "DRAGAREA (" + n + " 0 0 1 1 white pick 1)\n");
  EXPECT_EQ(errors(), "Name too long: |" + n + "|.\n" + "Name too long: |" + n + "|.\n" +
                          "Function name too long: |a_command_whose_name_is_too_long|.\n" + "Name too long: |" + n + "|\n");
}

TEST_F(InterfaceGrammarTest, FatalMessagesOfStatements) {
  const std::string root = "WINDOW (root 0 0 640 480 black white black 1 1 0)\n";
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"BUTTON (b |x| 0 0 1 1 black white black pick 0 1 0 C)", "No active window for line.\n"},
      {"DRAGAREA (d 0 0 1 1 white pick 1)", "No active window for line.\n"},
      {"LINE (0 0 1 1 1 black)", "No active window for line.\n"},
      {"RECT (0 0 1 1 black 1 fill)", "No active window for .\n"},
      {"LABELS (0 0 black |t|)", "No active window for label.\n"},
      {root + "BUTTON (b |x| 0 0 1 1 black white black nosuch 0 1 0 C)",
       "getname: Couldn't find |function| named |nosuch|\n"},
      {root + "BUTTON (b |x| 0 0 1 1 black white black @pick 0 1 0 C)",
       "getname: Couldn't find |popup| named |pick|\n"},
      {"FUNCTION (nosuch 0 1)", "getname: Couldn't find |function| named |nosuch|\n"},
      {"REDRAWFUNC (@redrawf)", "getname: Couldn't find |function| named |@redrawf|\n"},
      {"POPUP (p 0 0 black white black white 0 @nosuch)", "getname: Couldn't find |function| named |nosuch|\n"},
      {"POPUP (p 0 0 black white black white 0)\nPLABEL (i 1 nosuch |t|)",
       "getname: Couldn't find |function| named |nosuch|\n"},
      {root + "DRAGAREA (d 0 0 1 1 white @nosuch 1)", "getname: Couldn't find |function| named |nosuch|\n"},
      // the first colour converted is the one reported
      {"WINDOW (w 0 0 1 1 bad1 bad2 bad3 1 0 0)", "convertcolor: color alias not found.\n\tAlias = |bad1|\n"},
      {"POPUP (p 0 0 bad1 bad2 bad3 bad4 0)", "convertcolor: color alias not found.\n\tAlias = |bad3|\n"},
      {"POPUP (p 0 0 bad1 bad2 bad3 bad4 0 pick)", "convertcolor: color alias not found.\n\tAlias = |bad1|\n"},
      {"BUTTONSTUFF (black 1 bad1 bad2)", "convertcolor: color alias not found.\n\tAlias = |bad1|\n"},
      {root + "LABEL (0 0 black |t| bad5)", "convertcolor: color alias not found.\n\tAlias = |bad5|\n"},
      {"FIELD (f 0 0 1 1 bad6)", "convertcolor: color alias not found.\n\tAlias = |bad6|\n"},
      // names have no length limit, and neither has the message that shows one
      {"FIELD (f 0 0 1 1 " + std::string(3000, 'q') + ")",
       "convertcolor: color alias not found.\n\tAlias = |" + std::string(3000, 'q') + "|\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(loadfails(c.file), c.message) << c.file;
  load("FIELD (f 0 0 1 1 white)");  // a field needs no window
  EXPECT_EQ(nFields, 1);
}

TEST_F(InterfaceGrammarTest, OrderErrorsReportTheLine) {
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"PALETTE\nPLABEL (i 1 pick |t|)\n",
       "Error on line: 1.\nLine: |PLABEL (i 1 pick |t|)|\nMessage: PLABEL before any POPUP statement.\n"},
      {"WINDOW (root 0 0 640 480 black white black 1 1 0)\n"
       "BUTTON (b |x| 0 0 1 1 black white black @pick 0 1 0 C)\n"
       "POPUP (pick 0 0 black white black white 0)\n",
       "Error on line: 1.\nLine: |BUTTON (b |x| 0 0 1 1 black white black @pick 0 1 0 C)|\n"
       "Message: Button |b| opens popup |pick|, which is declared only after it.\n"},
      {"\nWINDOW (root 0 0 640 480 black white black 1 1 -1)\n",
       "Error on line: 1.\nLine: |WINDOW (root 0 0 640 480 black white black 1 1 -1)|\n"
       "Message: Negative backing store number in WINDOW statement.\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(loadfails(c.file), c.message) << c.file;
}

TEST_F(InterfaceGrammarTest, SyntaxErrorsStopTheCountingPass) {
  struct Case {
    std::string file;
    int line;
  };
  const Case cases[] = {
      {"", 0},                                     // empty file
      {"# only a comment\n", 1},
      {"PALETTE\nfoo\n", 1},                       // a word where a keyword is due
      {"SPEEDUP (1 2)", 0},                        // extra operand
      {"SPEEDUP ()", 0},                           // missing operand
      {"SPEEDUP (x)", 0},                          // wrong token kind
      {"SPEEDUP 1", 0},                            // missing parenthesis
      {"SPEEDUP (1", 0},
      {"HIGHLIGHT (window)", 0},                   // a keyword as a name
      {"cancel (a b c d)", 0},                     // lower-case cancel is a name
      {"SPEEDUP (99999999999)", 0},                // beyond int32
      {"\n\nFIELD (f 0 0 1 1 white) )", 2},
      {"FUNCTION (f 0 1 2 3)", 0},
      {"POPUP (p 0 0 a b c d 0 x y)", 0},
      {"(c 1 2)", 0},
      {"MSG (m text)", 0},
  };
  for (const Case &c : cases) {
    std::string msg = loadfails(c.file);
    EXPECT_EQ(msg.substr(0, msg.find('\n')), "Error on line: " + std::to_string(c.line) + ".") << c.file;
    EXPECT_NE(msg.find("\nMessage: parse error.\n"), std::string::npos) << c.file;
  }
}

TEST_F(InterfaceGrammarTest, OutOfMemoryMessages) {
  const std::string file = std::string(example) + "MSG (second |m|)\n";
  std::set<std::string> messages;
  for (int n = 0;; n++) {
    releasetables();
    failallocafter(n);
    std::string msg = loadfails(file);
    failallocafter(-1);
    if (msg.empty()) break;
    messages.insert(msg);
  }
  const std::set<std::string> expected = {
      "Out of memory for functions\n", "Out of memory for messages\n", "Out of memory for popup menus\n",
      "Out of memory for popup menu labels\n", "Out of memory for windows\n", "Out of memory for buttons\n",
      "Out of memory for graphics\n", "Out of memory for fields\n", "Out of memory for color |black|.\n",
      "Out of memory for color |dred|.\n", "Out of memory for alias |frame|.\n",
      "Out of memory for message |hm10|.\n", "Out of memory for message |second|.\n",
      "Out of memory for function |startup|.\n", "Out of memory for function |@Startup|.\n",
      "Out of mempry for popup |decade|.\n", "Out of memory for plabel |d1960|.\n",
      "Out of memory for plabel |d1990|.\n", "Out of memory for window |root|.\n",
      "Out of memory for window |empty|.\n", "Out of memory for button name - |decadeb|.\n",
      "Out of memory for button |decadeb|.\n", "Out of memory for button name - |quitb|.\n",
      "Out of memory for button |quitb|.\n", "Out of memory for button name - |mapdrag|.\n",
      "Out of memory for label |Population|.\n", "Out of memory for label |thousands|.\n",
      "Out of memory for field |popfield|.\n", "Out of memory for color |sky|.\n",
      "Out of memory for color |white|.\n", "Out of memory for color |dgray|.\n",
      "Out of memory for color |mgray|.\n", "Out of memory for color |lgray|.\n",
      "Out of memory for color |bluegray|.\n", "Out of memory for color |lblue|.\n",
      "Out of memory for color |peach|.\n",
  };
  EXPECT_EQ(messages, expected);
}

// Each pass reads the file anew: one that gains or loses a record of any
// kind in between is reported instead of loading with missing or zeroed
// records.
TEST_F(InterfaceGrammarTest, FileChangedBetweenPassesIsFatal) {
  const std::string lines[] = {
      "FUNCTION (startup 0 1)\n",
      "MSG (hm10 |hint|)\n",
      "POPUP (decade 100 30 lgray black dgray black 1 decade)\n",
      "PLABEL (d1960 1 d1960 |1960|)\n",
      "WINDOW (root 0 0 640 480 black lgray black 2 1 0)\n",
      "BUTTON (quitb |Quit| 540 5 90 20 black dgray lgray doquit 1 1 0 left)\n",
      "DRAGAREA (mapdrag 10 40 400 300 lgray get_map_pos 1)\n",
      "LINE (0 30 639 30 1 black)\n",
      "LABEL (430 60 black |Population|)\n",
      "FIELD (popfield 430 100 120 16 white)\n",
      "WINDOW (second 0 0 10 10 black lgray black 0 0 0)\n",
      "LINE (0 1 2 3 1 black)\n",
  };
  std::string whole;
  for (const std::string &l : lines) whole += l;
  const std::string changed = "Interface file changed between the two passes.\n";
  auto loadchanged = [&](const std::string &counted, const std::string &filled) {
    releasetables();
    write("ui.txt", counted);
    countinterface("ui.txt");
    allocatetables();
    write("ui.txt", filled);
    try {
      fillinterface("ui.txt");
    } catch (const Fatal &f) {
      EXPECT_EQ(f.code, -1);
      return errors();
    }
    return std::string();
  };
  EXPECT_EQ(loadchanged(whole, whole), "");
  for (size_t k = 0; k < std::size(lines); k++) {
    // A line doubled, or the line left out.
    std::string grown, shrunk;
    for (size_t i = 0; i < std::size(lines); i++) {
      grown += lines[i] + (i == k ? lines[i] : "");
      if (i != k) shrunk += lines[i];
    }
    EXPECT_EQ(loadchanged(whole, grown), changed) << "grown: " << lines[k];
    // Without the popup or the first window the lines after them have no
    // place: the file itself is wrong then, and says so.
    std::string got = loadchanged(whole, shrunk);
    if (k == 2 || k == 4) EXPECT_NE(got, "") << "shrunk: " << lines[k];
    else EXPECT_EQ(got, changed) << "shrunk: " << lines[k];
  }
  // The same counts in other windows: the records per window differ.
  std::string moved = whole;
  moved.erase(moved.find(lines[7]), lines[7].size());
  moved += lines[7];
  EXPECT_EQ(loadchanged(whole, moved), changed) << "a line moved to the second window";
}

}  // namespace
