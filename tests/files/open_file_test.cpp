// CVopenfile opens data files only: a directory, which a configuration with
// a missing file name leads to ("./" alone), is refused like a missing file.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files_testing.h"

namespace {

TEST(OpenFile, DirectoriesAreRefused) {
  TempCwd cwd;
  std::filesystem::create_directory("sub");
  write_text("sub/file.dat", "x");
  struct Case {
    const char *path;
    const char *mode;
    bool opens;
  } cases[] = {
      {"./", "r", false},        {".", "rb", false},          {"sub", "r", false},
      {"sub/", "rb", false},     {".\\sub\\", "r", false},    {"sub\\file.dat", "rb", true},
      {"sub/file.dat", "r", true}, {"sub/missing.dat", "r", false},
  };
  for (const Case &c : cases) {
    errno = 0;
    FILE *f = CVopenfile(c.path, c.mode);
    EXPECT_EQ(f != nullptr, c.opens) << c.path;
    if (f) {
      EXPECT_EQ(std::fgetc(f), 'x') << c.path;
      std::fclose(f);
    } else {
      EXPECT_NE(errno, 0) << c.path;
    }
  }
}

}  // namespace
