// The interface file scanner: tokens, line numbers, line text, error reports.
#include "loader_fixture.h"
#include "scanner.h"
#include "runtime.h"

#include <cstdio>

namespace {

const char *keywordname(int t) {
  static const char *names[] = {"PALETTE",  "END",    "ALIAS", "HIGHLIGHT", "SPEEDUP",  "BUTTONSTUFF",
                                "CANCEL",   "FUNCTION", "REDRAWFUNC", "POPUP", "PLABEL", "WINDOW",
                                "FIELD",    "RECT",   "LINE",  "DRAGAREA",  "MSG",      "COLORLIST",
                                "BUTTON",   "LABEL"};
  return names[t - TK_PALETTE];
}

std::string describe(int t) {
  switch (t) {
    case TK_EOF: return "EOF";
    case TK_OTHER: return std::string("'") + char(tokenvalue.ch) + "'";
    case TK_BADNUMBER: return "BADNUMBER";
    case TK_OPEN: return "(";
    case TK_CLOSE: return ")";
    case TK_NUMBER: return std::to_string(tokenvalue.number);
    case TK_NAME: return "name:" + tokenvalue.text;
    case TK_STRING: return "str:" + tokenvalue.text;
    case TK_BUTTON:
    case TK_LABEL: return std::string(keywordname(t)) + "=" + std::to_string(tokenvalue.number);
    default: return keywordname(t);
  }
}

class InterfaceScannerTest : public LoaderTest {
 protected:
  FILE *f = nullptr;
  void open(const std::string &text) {
    if (f) std::fclose(f);
    write("in.txt", text);
    f = std::fopen((dir / "in.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    scanrestart(f);
  }
  void TearDown() override {
    if (f) std::fclose(f);
    LoaderTest::TearDown();
  }
  // Every token up to the end, separated by spaces.
  std::string tokens(const std::string &text) {
    open(text);
    std::string out;
    for (int t = scan();; t = scan()) {
      out += (out.empty() ? "" : " ") + describe(t);
      if (t == TK_EOF) return out;
    }
  }
};

TEST_F(InterfaceScannerTest, TokensOfEachKind) {
  struct Case {
    const char *input;
    const char *tokens;
  };
  const Case cases[] = {
      // keywords in any case; a longer word is a name
      {"window WINDOW wInDoW windows", "WINDOW WINDOW WINDOW name:windows EOF"},
      {"palette End alias highlight speedup buttonstuff", "PALETTE END ALIAS HIGHLIGHT SPEEDUP BUTTONSTUFF EOF"},
      {"function redrawfunc popup plabel field rect line dragarea msg colorlist",
       "FUNCTION REDRAWFUNC POPUP PLABEL FIELD RECT LINE DRAGAREA MSG COLORLIST EOF"},
      {"fills rects", "name:fills name:rects EOF"},
      // CANCEL only in upper case
      {"CANCEL cancel Cancel", "CANCEL name:cancel name:Cancel EOF"},
      // one token kind with a value for the singular and plural
      {"BUTTON BUTTONS buttons Label LABELS", "BUTTON=1 BUTTON=0 BUTTON=0 LABEL=1 LABEL=0 EOF"},
      // numbers and the minus sign
      {"-12 - 12 12abc 0 007", "-12 '-' 12 12 name:abc 0 7 EOF"},
      {"2147483647 -2147483648", "2147483647 -2147483648 EOF"},
      {"2147483648 -2147483649 99999999999999999999", "BADNUMBER BADNUMBER BADNUMBER EOF"},
      // names with @ and _
      {"@decade a@b _x a_1", "name:@decade name:a name:@b '_' name:x name:a_1 EOF"},
      // strings
      {"|two words, (#)| x", "str:two words, (#) name:x EOF"},
      {"||", "str: EOF"},
      {"|open to line end\nx", "str:open to line end name:x EOF"},
      {"a |", "name:a '|' EOF"},
      {"|no stop", "'|' name:no name:stop EOF"},
      // commas are blanks, comments run to the line end
      {"(a,b)", "( name:a name:b ) EOF"},
      {"a # comment |x| (\nb", "name:a name:b EOF"},
      {"\t,  ,", "EOF"},
      // other characters, including bytes outside ASCII
      {"* ; \xe9", "'*' ';' '\xe9' EOF"},
      // carriage returns
      {"a\r\nb\rc", "name:a name:b name:c EOF"},
  };
  for (const Case &c : cases) EXPECT_EQ(tokens(c.input), c.tokens) << "input: " << c.input;
}

TEST_F(InterfaceScannerTest, NulByteIsAnOtherCharacterNotTheEnd) {
  write("in.txt", std::string("a\0b", 3));
  f = std::fopen((dir / "in.txt").c_str(), "r");
  scanrestart(f);
  EXPECT_EQ(scan(), TK_NAME);
  EXPECT_EQ(scan(), TK_OTHER);
  EXPECT_EQ(tokenvalue.ch, 0);
  EXPECT_EQ(scan(), TK_NAME);
  EXPECT_EQ(scan(), TK_EOF);
}

TEST_F(InterfaceScannerTest, LineNumbersAndLineText) {
  open("first\nsecond word\r\nthird |open\nfourth\r\n\rlast");
  EXPECT_EQ(scan(), TK_NAME);  // first
  EXPECT_EQ(scanlineno(), 0);
  EXPECT_STREQ(scanline(), "");
  EXPECT_EQ(scan(), TK_NAME);  // second
  EXPECT_EQ(scanlineno(), 1);
  EXPECT_STREQ(scanline(), "second word");  // CR LF is one line end
  EXPECT_EQ(scan(), TK_NAME);  // word
  EXPECT_EQ(scan(), TK_NAME);  // third
  EXPECT_EQ(scanlineno(), 2);
  EXPECT_STREQ(scanline(), "third |open");
  EXPECT_EQ(scan(), TK_STRING);  // the open string eats its line feed
  EXPECT_EQ(scan(), TK_NAME);    // fourth
  EXPECT_EQ(scanlineno(), 2);
  EXPECT_STREQ(scanline(), "third |open");
  EXPECT_EQ(scan(), TK_NAME);  // last, after CR LF and a lone CR
  EXPECT_EQ(scanlineno(), 4);
  EXPECT_STREQ(scanline(), "last");
}

TEST_F(InterfaceScannerTest, CarriageReturnPairSplitAcrossReadBlocks) {
  EXPECT_EQ(tokens(std::string(8191, ' ') + "\r\nx"), "name:x EOF");
  EXPECT_EQ(scanlineno(), 1);
}

TEST_F(InterfaceScannerTest, LongLinesAndTokensHaveNoLimit) {
  std::string longname(100000, 'x');
  std::string line300 = "a " + std::string(298, 'b');
  EXPECT_EQ(tokens("\n" + line300 + " |" + longname + "|"),
            "name:a name:" + std::string(298, 'b') + " str:" + longname + " EOF");
  EXPECT_EQ(std::string(scanline()), line300.substr(0, 254));
  // the same after a lone carriage return, the last line end of the file
  EXPECT_EQ(tokens("x\r" + line300), "name:x name:a name:" + std::string(298, 'b') + " EOF");
  EXPECT_EQ(scanlineno(), 1);
  EXPECT_EQ(std::string(scanline()), line300.substr(0, 254));
}

TEST_F(InterfaceScannerTest, ErrorReportFormat) {
  struct Case {
    std::string input;
    int tokens;  // scanned before the report
    std::string report;
  };
  std::string line300(300, 'q');
  const Case cases[] = {
      {"oops", 1, "Error on line: 0.\nLine: ||\nMessage: parse error.\n"},
      {"a\nb\nthird line", 3, "Error on line: 2.\nLine: |third line|\nMessage: parse error.\n"},
      {"\n" + line300, 1, "Error on line: 1.\nLine: |" + line300.substr(0, 254) + "|\nMessage: parse error.\n"},
  };
  for (const Case &c : cases) {
    open(c.input);
    for (int i = 0; i < c.tokens; i++) scan();
    try {
      scanerror("parse error");
      ADD_FAILURE() << "scanerror returned";
    } catch (const Fatal &fatal) {
      EXPECT_EQ(fatal.code, -1);
    }
    EXPECT_EQ(errors(), c.report);
    std::fclose(f);
    f = nullptr;
  }
}

TEST_F(InterfaceScannerTest, RestartDropsBufferedInputAndLineState) {
  open("a\nb c");
  scan();
  scan();
  EXPECT_EQ(scanlineno(), 1);
  std::rewind(f);
  scanrestart(f);
  EXPECT_EQ(scanlineno(), 0);
  EXPECT_EQ(describe(scan()), "name:a");
}

TEST_F(InterfaceScannerTest, ReadFailureEndsWithStatus2) {
  // A directory opens for reading on Linux but cannot be read.
  EXPECT_EXIT(
      {
        FILE *d = std::fopen(dir.c_str(), "r");
        if (d == nullptr) std::exit(2);
        scanrestart(d);
        scan();
      },
      testing::ExitedWithCode(2), "interface file scanner: cannot read the interface file");
}

}  // namespace
