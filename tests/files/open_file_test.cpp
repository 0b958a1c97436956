// CVopenfile opens data files only: a directory, which a configuration with
// a missing file name leads to ("./" alone), is refused like a missing file,
// and so are a FIFO, a device and a socket, at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// A FIFO without a writer used to hang the program in open(); the alarm
// ends the test if it still does.
TEST(OpenFile, OnlyRegularFilesOpenAndNothingWaits) {
  TempCwd cwd;
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, "socket");
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  write_text("plain.dat", "x");
  alarm(20);
  struct Case {
    const char *path;
    const char *mode;
    bool opens;
  } cases[] = {
      {"pipe", "r", false},      {"pipe", "rb", false},     {"pipe", "w", false},
      {"/dev/null", "r", false}, {"/dev/zero", "rb", false}, {"/dev/null", "wb", false},
      {"socket", "r", false},    {"plain.dat", "r", true},  {"new.dat", "wbx", true},
      {"plain.dat", "wbx", false},
  };
  for (const Case &c : cases) {
    errno = 0;
    FILE *f = CVopenfile(c.path, c.mode);
    EXPECT_EQ(f != nullptr, c.opens) << c.path << " " << c.mode;
    if (f) {
      // Reads and writes block again as usual.
      EXPECT_EQ(fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0) << c.path;
      std::fclose(f);
    } else {
      EXPECT_NE(errno, 0) << c.path;
    }
  }
  alarm(0);
  close(sock);
  EXPECT_EQ(read_text("plain.dat"), "x");
}

}  // namespace
