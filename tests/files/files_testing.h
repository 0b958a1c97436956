// files_testing.h — small helpers shared by the data file and log tests.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "cv.h"
#include "test_files.h"

// A fresh temporary working directory for the test, so that error.log and
// output.log land there.
struct TempCwd {
  std::string dir = enter_new_temp_dir("relocan-files-");
};

// What error.log holds after its banner ("" when the log has only the banner).
inline std::string error_log_entries() {
  std::string log = read_text("error.log");
  if (log.compare(0, error_log_banner.size(), error_log_banner) != 0) return "<no banner>" + log;
  return log.substr(error_log_banner.size());
}

// An anonymous file holding the given bytes, positioned at its start.
inline FILE *file_with(const std::string &bytes) {
  FILE *f = std::tmpfile();
  if (f == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

// Fatal paths that are not about the exit itself escape through this.
struct Fatal {
  int code;
};
inline void throw_fatal(int code) { throw Fatal{code}; }

// Sends file descriptor 1 to a file until stopped.
struct StdoutToFile {
  int saved;
  explicit StdoutToFile(const char *path) {
    std::fflush(stdout);
    saved = dup(1);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  }
  void stop() {
    if (saved < 0) return;
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    saved = -1;
  }
  ~StdoutToFile() { stop(); }
};

// How a call that must take the fatal path ended: the code the fatal handler
// got (0 when the call returned) and what it wrote to standard output.
struct FatalEnd {
  int code;
  std::string out;
};
inline FatalEnd fatal_end(const std::function<void()> &call) {
  CVsetfatalhandler(throw_fatal);
  FatalEnd end{0, ""};
  StdoutToFile out("stdout.txt");
  try {
    call();
  } catch (const Fatal &e) {
    end.code = e.code;
  }
  out.stop();
  CVsetfatalhandler(nullptr);
  end.out = read_text("stdout.txt");
  return end;
}
