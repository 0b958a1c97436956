// The real program binary, started in a fresh directory: what a teacher sees
// when its files are missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fixture_data.h"

namespace {

struct ProgramRun {
  int status;
  std::string out;
};

// Runs the program at path (quoted: the build may lie under a path with
// spaces), after the words of launcher when given. Never on the desktop the
// tests may run in: there a fatal start would wait in its message box.
ProgramRun run_program(const char *path, const std::string &launcher = "") {
  ProgramRun r{-1, ""};
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + launcher + "'" + path + "' 2>/dev/null";
  FILE *p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The program and the report alike, started where there is no relocan.rcf.
TEST(Program, MissingConfigurationIsReported) {
  for (const char *program : {RELOCAN_BINARY_DIR "/app/relocan", RELOCAN_BINARY_DIR "/app/relocan-report"}) {
    SCOPED_TRACE(program);
    enter_new_temp_dir("relocan-app-");
    ProgramRun r = run_program(program);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Unable to open configuration file.\n");
    EXPECT_EQ(read_text("error.log"), error_log_banner + "Unable to open configuration file.\n");
    EXPECT_EQ(read_text("output.log"), "");
  }
}

TEST(Program, UnwritableActivityLogStopsAtOnce) {
  enter_new_temp_dir("relocan-app-");
  ASSERT_EQ(mkdir("output.log", 0755), 0);  // cannot be opened as a file
  ProgramRun r = run_program(RELOCAN_BINARY_DIR "/app/relocan");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Can't initialize log file.\n");
  struct stat st;
  EXPECT_NE(stat("error.log", &st), 0) << "nothing else is started";
}

// While another program holds the folder's lock (here this test), a start
// there says so and touches nothing: the other one's logs stay as they are.
TEST(Program, ASecondCopyInTheSameFolderTouchesNothing) {
  enter_shipped_program_dir("relocan-app-");
  write_text("output.log", "User is: Ada\n");
  write_text("error.log", error_log_banner);
  int fd = open("relocan.lock", O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  ProgramRun r = run_program(RELOCAN_BINARY_DIR "/app/relocan");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Relocan is already running in this folder.\n");
  EXPECT_EQ(read_text("output.log"), "User is: Ada\n");
  EXPECT_EQ(read_text("error.log"), error_log_banner);
  close(fd);
}

// The real window needs a display: without one the program says so and ends
// (within the minute it is given), instead of running where nobody sees it.
TEST(Program, WithoutADisplayItSaysSoAndEnds) {
  enter_shipped_program_dir("relocan-app-");
  ProgramRun r = run_program(RELOCAN_BINARY_DIR "/app/relocan",
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 ");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out.rfind("Can't open the display: ", 0), 0u) << r.out;
  EXPECT_NE(read_text("error.log").find("Can't open the display: "), std::string::npos);
}

}  // namespace
