// Whether the last integer or real read found a number: the loaders fail a
// file on the first value that is missing or is other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_testing.h"

namespace {

std::vector<int> failures;

// Reads "v=" values as integers and "r=" values as reals, noting each flag.
int note_reads(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  if (std::string(keyword) == "v=") CVrdinteger();
  else CVrdreal();
  failures.push_back(CVrdfailed());
  return 1;
}

TEST(ValueReads, FailedFlagFollowsTheLastRead) {
  struct Case {
    const char *file;
    std::vector<int> failed;
  } cases[] = {
      {"v= 12 r= -1.5", {0, 0}},
      {"v= abc v= 7", {1, 0}},  // the reader then skips "abc" as a word
      {"v= 3 r= x", {0, 1}},
      {"r= 2 v=", {0, 1}},      // end of file
      {"r=", {1}},
  };
  for (const Case &c : cases) {
    TempCwd cwd;
    failures.clear();
    FILE *f = file_with(std::string("database= T\n") + c.file);
    EXPECT_EQ(CVrddatabase(f, note_reads, "T", 0), 1) << c.file;
    fclose(f);
    EXPECT_EQ(failures, c.failed) << c.file;
  }
}

// An integer is read as "%ld" reads one: blanks of every kind skipped, one
// sign, then digits; the character after them is left for the next read, a
// sign without a digit is taken, a value beyond an int's range is the
// nearest int, and only the end of the file is an error.
struct IntegerRead {
  int value;
  int failed;
  std::string next;  // the word read after it
};
std::vector<IntegerRead> integer_reads;

int read_integer_then_word(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD || std::string(keyword) != "v=") return 1;
  IntegerRead r;
  r.value = CVrdinteger();
  r.failed = CVrdfailed();
  char word[81] = "";
  CVrdstring(word, 80);
  r.next = word;
  integer_reads.push_back(r);
  return 1;
}

TEST(ValueReads, IntegersAsTheLibraryScansThem) {
  struct Case {
    const char *text;  // after "v="
    int value, failed;
    const char *next;
    bool eof_reported;
  } cases[] = {
      {" 12 w", 12, 0, "w", false},
      {" -40 w", -40, 0, "w", false},
      {" +7 w", 7, 0, "w", false},
      {"\n\t\v\f\r 5 w", 5, 0, "w", false},
      {" 12abc", 12, 0, "abc", false},
      {" 0x10", 0, 0, "x10", false},
      {" 007 w", 7, 0, "w", false},
      {" 2147483647 w", 2147483647, 0, "w", false},
      {" 2147483648 w", 2147483647, 0, "w", false},
      {" -2147483649 w", -2147483647 - 1, 0, "w", false},
      {" 99999999999999999999999 w", 2147483647, 0, "w", false},
      {" -x", 0, 1, "x", false},   // the sign is taken
      {" - 5", 0, 1, "5", false},
      {" --5", 0, 1, "-5", false},
      {" abc", 0, 1, "abc", false},
      {" -", 0, 1, "", false},     // a sign, then the end: no error
      {"  ", 0, 1, "", true},       // only the end
  };
  TempCwd cwd;
  std::string reports;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    integer_reads.clear();
    FILE *f = file_with(std::string("database= T\nv=") + c.text);
    CVrddatabase(f, read_integer_then_word, "T", 0);
    fclose(f);
    ASSERT_EQ(integer_reads.size(), 1u);
    EXPECT_EQ(integer_reads[0].value, c.value);
    EXPECT_EQ(integer_reads[0].failed, c.failed);
    EXPECT_EQ(integer_reads[0].next, c.next);
    if (c.eof_reported) reports += "Unexpected error in CVrdinteger\n";
  }
  EXPECT_EQ(error_log_entries(), reports);
}

}  // namespace
