// files_testing.h — small helpers shared by the data file and log tests.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cv.h"

// A fresh temporary working directory for the test, so that error.log and
// output.log land there.
struct TempCwd {
  std::filesystem::path dir;
  std::filesystem::path old;
  TempCwd() {
    old = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "relocan-files-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir = tmpl;
    std::filesystem::current_path(dir);
  }
  ~TempCwd() {
    std::error_code ec;
    std::filesystem::current_path(old, ec);
    std::filesystem::remove_all(dir, ec);
  }
};

inline std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline const std::string banner = "Corvana Interface Handler Library Version 2.0.6\n";

// What error.log holds after its banner ("" when the log has only the banner).
inline std::string error_log_entries() {
  std::string log = read_text("error.log");
  if (log.compare(0, banner.size(), banner) != 0) return "<no banner>" + log;
  return log.substr(banner.size());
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
