// The activity log, the error log and the fatal path of CVerror.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "files_testing.h"
#include "headless.h"

namespace {

TEST(ErrorLog, FirstReportWritesBannerOnceAndNothingIsTruncated) {
  TempCwd cwd;
  CVerror(0, "first %s\n", "report");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "first report\n");
  // The interface initialisation opens the log later: no second banner.
  EXPECT_EQ(CVopenerrorlog("wt"), 1);
  CVerror(0, "Unable to open migration database for year: %d", 1980);
  CVerror(0, "next\n");
  EXPECT_EQ(read_text("error.log"), error_log_banner + "first report\nUnable to open migration database for year: 1980next\n");
}

TEST(ErrorLog, OpeningWritesOnlyTheBanner) {
  TempCwd cwd;
  write_text("error.log", "old run\n");
  EXPECT_EQ(CVopenerrorlog("wt"), 1);
  EXPECT_EQ(CVopenerrorlog("wt"), 1);
  // The one place the banner is spelt out; every other test builds it.
  EXPECT_EQ(read_text("error.log"), "Corvana Interface Handler Library Version 2.0.6\n");
}

TEST(OutputLog, EntriesAreWrittenAsFormattedAndFlushed) {
  TempCwd cwd;
  write_text("output.log", "previous session\n");
  ASSERT_EQ(CVopenoutputlog("wt"), 1);
  EXPECT_EQ(read_text("output.log"), "");
  CVwriteoutputlog("User is: %s\n", "ann");
  CVwriteoutputlog("User incremented year to %d.", 1990);
  EXPECT_EQ(read_text("output.log"), "User is: ann\nUser incremented year to 1990.");
}

// Either log fails to open where a directory of its name stands.
TEST(Logs, OpenFailsWhenTheFileCannotBeCreated) {
  struct Case {
    const char *file;
    int (*open)(const char *mode);
  } cases[] = {{"error.log", CVopenerrorlog}, {"output.log", CVopenoutputlog}};
  for (const Case &c : cases) {
    TempCwd cwd;
    ASSERT_EQ(mkdir(c.file, 0755), 0);
    EXPECT_EQ(c.open("wt"), 0) << c.file;
  }
}

// A log on a full disk (a link to /dev/full): the failure is said once on
// standard error, output.log's in error.log as well, every entry after it
// is still tried, and the program goes on; the end status tells. Returns
// what standard error got.
std::string session_with_full(const char *full) {
  std::filesystem::create_symlink("/dev/full", full);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CVopenoutputlog("wt"), 1);
  EXPECT_EQ(CVopenerrorlog("wt"), 1);
  for (int k = 0; k < 3; k++) CVwriteoutputlog("User incremented year to %d.\n", 1990 + 10 * k);
  CVerror(0, "later\n");
  EXPECT_EQ(CVlogfailed(), 1);
  return testing::internal::GetCapturedStderr();
}

TEST(Logs, AFullDiskUnderOutputLogIsSaidOnce) {
  TempCwd cwd;
  const std::string said = "Unable to write to output.log: No space left on device\n";
  EXPECT_EQ(session_with_full("output.log"), said);
  EXPECT_EQ(read_text("error.log"), error_log_banner + said + "later\n");
}

TEST(Logs, AFullDiskUnderErrorLogIsSaidOnce) {
  TempCwd cwd;
  EXPECT_EQ(session_with_full("error.log"), "Unable to write to error.log: No space left on device\n");
  EXPECT_EQ(read_text("output.log"),
            "User incremented year to 1990.\nUser incremented year to 2000.\nUser incremented year to 2010.\n");
}

// The orderly end closes both logs; its status is 1 once a write failed.
TEST(LogsDeathTest, QuitEndsWithStatusOneAfterAFailedWrite) {
  for (bool full : {false, true}) {
    TempCwd cwd;
    if (full) std::filesystem::create_symlink("/dev/full", "output.log");
    EXPECT_EXIT(
        {
          CVopenoutputlog("wt");
          CVopenerrorlog("wt");
          CVwriteoutputlog("User %s exiting.\n", "ann");
          CVquit(nullptr);
        },
        testing::ExitedWithCode(full ? 1 : 0), "");
    if (!full) {
      EXPECT_EQ(read_text("output.log"), "User ann exiting.\n");
    }
  }
}

TEST(FatalError, WriteBeforeOpeningTheOutputLog) {
  TempCwd cwd;
  FatalEnd end = fatal_end([] { CVwriteoutputlog("User is: %s\n", "ann"); });
  EXPECT_EQ(end.code, -1);
  EXPECT_EQ(end.out, "Tried to write to uninitialized output.log\n");
  EXPECT_EQ(error_log_entries(), "Tried to write to uninitialized output.log\n");
  EXPECT_FALSE(std::filesystem::exists("output.log"));
}

TEST(FatalError, AnyNonZeroCodeIsFatal) {
  TempCwd cwd;
  FatalEnd end = fatal_end([] { CVerror(3, "code %d\n", 3); });
  EXPECT_EQ(end.code, 3);
  EXPECT_EQ(end.out, "code 3\n");
}

// True when this process holds no open descriptor of the named file.
bool closed(const char *name) {
  for (const auto &fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(fd.path(), ec);
    if (!ec && target.filename() == name) return false;
  }
  return true;
}

// Runs in the dying process at the hook: the display is shut, the logs are
// whole and closed, the message is on stdout, and the delay is still to come.
void check_before_delay(int code) {
  bool ok = code == -1 && !headless_window_open() && closed("error.log") && closed("output.log") &&
            read_text("error.log") == error_log_banner + "Cannot go on: 7\n" &&
            read_text("output.log") == "User is: ann\n" &&
            read_text("stdout.txt") == "Cannot go on: 7\n" && CVPelapsed() < 2000;
  std::fputs(ok ? "before delay: ok\n" : "before delay: wrong\n", stderr);
}

void check_after_delay() {
  std::fputs(CVPelapsed() >= 2000 ? "after delay: ok\n" : "after delay: none\n", stderr);
}

TEST(FatalErrorDeathTest, FatalReportClosesLogsCopiesToStdoutWaitsAndExits255) {
  TempCwd cwd;
  EXPECT_EXIT(
      {
        CVPcreatewindow("Relocan", nullptr, nullptr, 0);
        CVopenoutputlog("wt");
        CVwriteoutputlog("User is: %s\n", "ann");
        if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
        CVsetfatalhandler(check_before_delay);
        std::atexit(check_after_delay);
        CVPmarktime();
        CVerror(-1, "Cannot go on: %d\n", 7);
      },
      testing::ExitedWithCode(255), "before delay: ok\nafter delay: ok\n");
}

void check_unable(int code) {
  bool ok = code == -1 && headless_window_open() && read_text("stdout.txt") == "Unable to write to error.log\n";
  std::fputs(ok ? "unable: ok\n" : "unable: wrong\n", stderr);
}

void check_no_delay() {
  std::fputs(CVPelapsed() < 2000 ? "no delay: ok\n" : "no delay: waited\n", stderr);
}

TEST(FatalErrorDeathTest, ErrorLogThatCannotBeCreatedEndsAtOnce) {
  TempCwd cwd;
  mkdir("error.log", 0755);
  EXPECT_EXIT(
      {
        CVPcreatewindow("Relocan", nullptr, nullptr, 0);
        if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
        CVsetfatalhandler(check_unable);
        std::atexit(check_no_delay);
        CVPmarktime();
        CVerror(0, "a mere warning\n");
      },
      testing::ExitedWithCode(255), "unable: ok\nno delay: ok\n");
}

}  // namespace
