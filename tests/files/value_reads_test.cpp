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

}  // namespace
