// Tagged data file reader: a table of small files read through a callback
// that records what it sees, plus nesting and the file operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database.h"
#include "files_testing.h"

namespace {

std::string trace;

std::string visible(const char *s) {
  std::string out;
  for (; *s; s++) out += *s == '\r' ? std::string("\\r") : std::string(1, *s);
  return out;
}

// Reads a value for the keywords it knows (exact case) and records it.
int recorder(const char *keyword, int phase, long) {
  if (phase == DB_BEGIN) {
    trace += "B";
    return 1;
  }
  if (phase == DB_END) {
    trace += " E";
    return 1;
  }
  trace += " K" + visible(keyword);
  std::string k = keyword;
  char buf[81];
  if (k == "int=") {
    trace += ":" + std::to_string(CVrdinteger());
  } else if (k == "real=") {
    trace += ":" + std::to_string(CVrdreal());
  } else if (k == "str=" || k == "sp=") {
    int ok = k == "str=" ? CVrdstring(buf, 80) : CVrdspacedstring(buf, 80);
    trace += ":" + std::to_string(ok) + "'" + visible(buf) + "'";
  } else if (k == "bool=") {
    trace += ":" + std::to_string(CVrdboolean());
  } else if (k == "format=" || k == "fmtint=") {
    int count = -1;
    char kw[11][13];
    if (!CVrdformat(&count, kw)) {
      trace += ":fail";
      return 0;
    }
    trace += ":" + std::to_string(count) + "[";
    for (int i = 0; i < count; i++) trace += (i ? "," : "") + std::string(kw[i]);
    trace += "]";
    if (k == "fmtint=") trace += ":" + std::to_string(CVrdinteger());
  } else if (k == "stop=") {
    return 0;
  }
  return 1;
}

struct ReadCase {
  const char *name;
  std::string input;
  const char *tag;
  int result;
  std::string trace;
  std::string log;  // error.log after the banner
};

std::string many(int n, const std::string &word) {
  std::string s;
  for (int i = 0; i < n; i++) s += word + std::to_string(i) + " ";
  return s;
}

const std::string x80(80, 'x');

const ReadCase read_cases[] = {
    // Identification.
    {"identified", "database= T\nint= 42\n", "T", 1, "B Kint=:42 E", ""},
    {"identification_any_case", "DataBase= t\nint= 1", "T", 1, "B Kint=:1 E", ""},
    {"tag_differs", "database= X\nint= 1\n", "T", 0, "B",
     "Database identification tag was not |T|\n"},
    {"not_a_database", "hello= 1\n", "T", 0, "B", "Not a Corvana database\n"},
    {"tag_missing", "database=", "T", 0, "B", ""},
    {"identification_only", "database= T\n", "T", 0, "B E", ""},
    {"empty_file", "", "T", 0, "B E", ""},
    {"no_tag_expected", "database= T\nint= 5\n", nullptr, 1, "B Kdatabase= Kint=:5 E", ""},
    // Keywords and words.
    {"value_glued_to_keyword", "database= T\nint=5\nstr= a\n", "T", 1, "B Kstr=:1'a' E", ""},
    {"keyword_case_kept", "database= T\nInt= 3\n", "T", 1, "B KInt= E", ""},
    {"hash_ends_word", "database= T#x\nstr=#y z\n", "T", 1, "B Kstr=:1'y' E", ""},
    {"callback_refuses", "database= T\nstop= 1\nint= 2\n", "T", 0, "B Kstop=", ""},
    // Comments.
    {"comment_before_identification", "# header\n  # more\ndatabase= T\nint= 1\n", "T", 1,
     "B Kint=:1 E", ""},
    {"comment_before_number", "database= T\nint= # note\n 7\n", "T", 1, "B Kint=:0 E", ""},
    {"comment_before_string", "database= T\nstr= # note\n word\n", "T", 1,
     "B Kstr=:1'word' E", ""},
    // Line ends.
    {"crlf", "database= T\r\nint= 4\r\n\r\nstr= abc\r\n", "T", 1, "B Kint=:4 Kstr=:1'abc' E", ""},
    {"crlf_empty_line_first", "\r\ndatabase= T\r\nint= 1\r\n", "T", 0, "B",
     "Not a Corvana database\n"},
    {"crlf_blank_line_first", " \t\r\ndatabase= T\r\nint= 1\r\n", "T", 0, "B",
     "Not a Corvana database\n"},
    {"crlf_comment_line_first", "# c\r\ndatabase= T\r\nint= 1\r\n", "T", 1, "B Kint=:1 E", ""},
    {"bare_cr_keyword_after_empty_line", "database= T\r\rint= 4\rstr= a\r", "T", 1,
     "B K\\rint= Kstr=:1'a' E", ""},
    {"bare_cr_keyword_after_line", "database= T\rint= 4\r", "T", 1, "B Kint=:4 E", ""},
    // Spaced strings.
    {"spaced_one_space", "database= T\nsp= New York\t12\n", "T", 1, "B Ksp=:1'New York' E", ""},
    {"spaced_two_spaces", "database= T\nsp= New  York\n", "T", 1, "B Ksp=:1'New' E", ""},
    {"spaced_swallows_number", "database= T\nsp= New York 12\n", "T", 1,
     "B Ksp=:1'New York 12' E", ""},
    {"spaced_trailing_space", "database= T\nsp= Ohio \n", "T", 1, "B Ksp=:1'Ohio' E", ""},
    {"plain_string_stops_at_space", "database= T\nstr= New York\n", "T", 1,
     "B Kstr=:1'New' E", ""},
    {"string_at_eof", "database= T\nstr=", "T", 1, "B Kstr=:0'' E", ""},
    // Booleans.
    {"boolean_true_any_case", "database= T\nbool= TrUe\n", "T", 1, "B Kbool=:1 E", ""},
    {"boolean_other_word", "database= T\nbool= yes\n", "T", 1, "B Kbool=:0 E", ""},
    {"boolean_at_eof", "database= T\nbool=", "T", 1, "B Kbool=:0 E", ""},
    // Numbers.
    {"integer_signed", "database= T\nint= -17\nint=\r\n+3", "T", 1, "B Kint=:-17 Kint=:3 E", ""},
    {"integer_not_a_number", "database= T\nint= abc\n", "T", 1, "B Kint=:0 E", ""},
    {"integer_out_of_range", "database= T\nint= 99999999999\n", "T", 1,
     "B Kint=:2147483647 E", ""},
    {"integer_at_eof", "database= T\nint= ", "T", 1, "B Kint=:0 E",
     "Unexpected error in CVrdinteger\n"},
    {"real", "database= T\nreal= 2.5e1\n", "T", 1, "B Kreal=:25.000000 E", ""},
    {"real_at_eof", "database= T\nreal=\n", "T", 1, "B Kreal=:0.000000 E",
     "Unexpected EOF in CVrdreal\n"},
    // Format statements.
    {"format_three", "database= T\nformat= index name color tamrof\n", "T", 1,
     "B Kformat=:3[index,name,color] E", ""},
    {"format_eleven", "database= T\nformat= " + many(11, "k") + "TAMROF\n", "T", 1,
     "B Kformat=:11[k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10] E", ""},
    {"format_twelve", "database= T\nformat= " + many(12, "k") + "tamrof\n", "T", 0,
     "B Kformat=:fail", "Too many keywords in format statement\n"},
    {"format_keyword_12_chars", "database= T\nformat= abcdefghijkl tamrof\n", "T", 1,
     "B Kformat=:1[abcdefghijkl] E", ""},
    {"format_keyword_13_chars", "database= T\nformat= abcdefghijklm tamrof\n", "T", 0,
     "B Kformat=:fail", "Format statement keyword too long: |abcdefghijklm|\n"},
    {"format_eof", "database= T\nformat= a b\n", "T", 0, "B Kformat=:fail",
     "Unexepected EOF while reading format keywords\n"},
    {"format_comment_after_tamrof", "database= T\nfmtint= a b tamrof # note\n 17\n", "T", 1,
     "B Kfmtint=:2[a,b]:17 E", ""},
    {"format_comment_on_next_line", "database= T\nfmtint= a tamrof\n# note\n17\n", "T", 1,
     "B Kfmtint=:1[a]:0 E", ""},
    {"format_crlf", "database= T\r\nfmtint= a tamrof\r\n# note\r\n17\r\n", "T", 1,
     "B Kfmtint=:1[a]:17 E", ""},
    // The 80-character word limit.
    {"keyword_80_chars", "database= T\n" + x80.substr(1) + "= 1\n", "T", 1,
     "B K" + x80.substr(1) + "= E", ""},
    {"word_81_chars_stops_reading", "database= T\nint= 1\n" + x80 + "=\nint= 2\n", "T", 1,
     "B Kint=:1 E", "String exceded maximum size in rd_stringhelp\n"},
    {"value_81_chars", "database= T\nstr= " + x80 + "yz\nint= 2\n", "T", 1,
     "B Kstr=:0'" + x80 + "' Kint=:2 E", "String exceded maximum size in rd_stringhelp\n"},
    {"spaced_value_81_chars", "database= T\nsp= " + x80.substr(1) + " yz\n", "T", 1,
     "B Ksp=:0'" + x80.substr(1) + " ' E", "String exceded maximum size in rd_stringhelp\n"},
    {"format_word_too_long", "database= T\nformat= " + x80 + "x tamrof\n", "T", 0,
     "B Kformat=:fail",
     "String exceded maximum size in rd_stringhelp\n"
     "Unexepected EOF while reading format keywords\n"},
};

class DatabaseRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DatabaseRead, File) {
  const ReadCase &c = GetParam();
  TempCwd cwd;
  CVopenerrorlog("w");
  FILE *f = file_with(c.input);
  trace.clear();
  EXPECT_EQ(CVrddatabase(f, recorder, c.tag, 0), c.result);
  EXPECT_EQ(trace, c.trace);
  EXPECT_EQ(error_log_entries(), c.log);
  std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseRead, testing::ValuesIn(read_cases),
                         [](const testing::TestParamInfo<ReadCase> &i) { return i.param.name; });

int refuse_begin(const char *, int phase, long) {
  trace += std::to_string(phase);
  return 0;
}

int refuse_end(const char *, int phase, long user) {
  trace += std::to_string(phase) + ":" + std::to_string(user);
  return phase != DB_END;
}

TEST(Database, RefusalAtBeginOrEndFails) {
  TempCwd cwd;
  FILE *f = file_with("database= T\nint= 1\n");
  trace.clear();
  EXPECT_EQ(CVrddatabase(f, refuse_begin, "T", 0), 0);
  EXPECT_EQ(trace, "1");
  std::rewind(f);
  trace.clear();
  EXPECT_EQ(CVrddatabase(f, refuse_end, "T", 7), 0);
  EXPECT_EQ(trace, "1:72:73:7");
  std::fclose(f);
}

// A callback reads a second database in the middle of the first; the outer
// file must be current again afterwards.
int inner(const char *keyword, int phase, long) {
  if (phase == DB_KEYWORD) trace += std::string(" inner ") + keyword + std::to_string(CVrdinteger());
  return 1;
}

int outer(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  if (std::strcmp(keyword, "nest=") == 0) {
    FILE *g = file_with("database= IN\nv= 5\n");
    int ok = CVrddatabase(g, inner, "IN", 0);
    std::fclose(g);
    trace += " nested" + std::to_string(ok);
  }
  trace += std::string(" outer ") + keyword + std::to_string(CVrdinteger());
  return 1;
}

TEST(Database, NestedDatabaseRestoresCurrentFile) {
  TempCwd cwd;
  FILE *f = file_with("database= OUT\nnest= 1\nafter= 2\n");
  trace.clear();
  EXPECT_EQ(CVrddatabase(f, outer, "OUT", 0), 1);
  EXPECT_EQ(trace, " inner v=5 nested1 outer nest=1 outer after=2");
  std::fclose(f);
}

int fatal_in_callback(const char *, int phase, long) {
  if (phase == DB_KEYWORD) CVerror(-1, "Error while reading TEST.\n");
  return 1;
}

// A fatal handler that throws out of a callback must not leave the closed
// file current for the next reader.
TEST(Database, FatalEscapeFromCallbackRestoresCurrentFile) {
  TempCwd cwd;
  FILE *f = file_with("database= T\nk= 1\n");
  EXPECT_EQ(fatal_end([f] { CVrddatabase(f, fatal_in_callback, "T", 0); }).code, -1);
  std::fclose(f);
  EXPECT_EQ(CVskipblanks(), EOF);
}

TEST(Database, ValueReadersOutsideADatabaseReadNothing) {
  TempCwd cwd;
  char buf[81] = "junk";
  EXPECT_EQ(CVrdstring(buf, 80), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(CVskipblanks(), EOF);
  EXPECT_EQ(CVrdboolean(), 0);
  EXPECT_EQ(CVrdinteger(), 0);
  EXPECT_EQ(error_log_entries(), "Unexpected error in CVrdinteger\n");
}

// rd_stringhelp reads the current file, so it runs from inside a database.
int read_words(const char *, int phase, long) {
  if (phase != DB_BEGIN) return 1;
  char buf[81];
  for (int i = 0; i < 4; i++) {
    int term = 0;
    int ok = rd_stringhelp(buf, 80, RD_WORD, &term);
    trace += std::to_string(ok) + buf + "/" + std::to_string(term) + " ";
  }
  return 1;
}

TEST(Database, WordReaderReportsTerminator) {
  TempCwd cwd;
  FILE *f = file_with("  # c\n\tone#two\rthree");
  trace.clear();
  CVrddatabase(f, read_words, nullptr, 0);
  EXPECT_EQ(trace, "1one/35 1two/13 1three/-1 0/0 ");
  std::fclose(f);
}

TEST(FileOps, OpenfileAcceptsEitherSlash) {
  TempCwd cwd;
  std::filesystem::create_directories("data/sub");
  write_text("data/sub/a.txt", "hello");
  for (const char *path : {"data/sub/a.txt", "data\\sub\\a.txt", "data/sub\\a.txt"}) {
    FILE *f = CVopenfile(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, 7, f), 5u);
    EXPECT_STREQ(buf, "hello");
    std::fclose(f);
  }
  EXPECT_EQ(CVopenfile("data/sub/missing.txt", "rb"), nullptr);
}

TEST(FileOps, OpenfileRefusesPathsOver254Characters) {
  TempCwd cwd;
  std::filesystem::create_directory("d");
  std::string ok = "d/" + std::string(252, 'a');      // 254 characters
  std::string too_long = "d/" + std::string(253, 'a');  // 255 characters
  write_text(ok, "x");
  write_text(too_long, "x");
  ASSERT_TRUE(std::filesystem::exists(too_long));
  FILE *f = CVopenfile(ok.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  EXPECT_EQ(CVopenfile(too_long.c_str(), "rb"), nullptr);
  EXPECT_EQ(CVopenfile(("d\\" + std::string(253, 'a')).c_str(), "rb"), nullptr);
}

TEST(FileOps, FilesizeKeepsPosition) {
  FILE *f = file_with("0123456789");
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(CVfilesize(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  EXPECT_EQ(std::fgetc(f), '3');
  std::fclose(f);
}

TEST(FileOps, FilesizeOfUnseekableFileIsFatal) {
  TempCwd cwd;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FILE *f = fdopen(fds[0], "r");
  FatalEnd end = fatal_end([f] { CVfilesize(f); });
  EXPECT_EQ(end.code, -1);
  EXPECT_EQ(end.out, "Error: CVfilesize unable to determine file size.");
  EXPECT_EQ(error_log_entries(), "Error: CVfilesize unable to determine file size.");
  std::fclose(f);
  close(fds[1]);
}

}  // namespace
