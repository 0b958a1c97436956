// test_files.h — what every test program needs around the files it works
// on: fresh temporary directories that are gone when the program ends, whole
// files read and written, the error log's first line, and where the shipped
// data are.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cv.h"

namespace test_files_detail {

// Removed when the process that made them ends normally. The children of
// death tests share the list but leave the directories alone: their parent
// still reads the logs written there.
struct TempDirs {
  pid_t owner = getpid();
  std::vector<std::string> dirs;
  ~TempDirs() {
    if (getpid() != owner) return;
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
    for (const std::string &d : dirs) std::filesystem::remove_all(d, ec);
  }
};

inline TempDirs &temp_dirs() {
  static TempDirs t;
  return t;
}

}  // namespace test_files_detail

// s as one word of a shell command, whatever it holds: a checkout may lie
// under "Room 12's class".
inline std::string shell_word(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh directory in the system's temporary folder (TMPDIR when set),
// named prefix and six random characters. Ends the program when none can be
// made: nothing after that could be trusted.
inline std::string make_temp_dir(const char *prefix) {
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + "XXXXXX")).string();
  if (ec || !mkdtemp(dir.data())) {
    std::perror("no temporary directory");
    std::abort();
  }
  test_files_detail::temp_dirs().dirs.push_back(dir);
  return dir;
}

// make_temp_dir, then makes it the working directory.
inline std::string enter_new_temp_dir(const char *prefix) {
  std::string dir = make_temp_dir(prefix);
  if (chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    std::abort();
  }
  return dir;
}

// The whole file as bytes; "" when it cannot be read.
inline std::string read_text(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The line every error log starts with.
inline const std::string error_log_banner = "Corvana Interface Handler Library Version " CV_VERSION "\n";

#ifdef RELOCAN_SOURCE_DIR
// The checkout: RELOCAN_SOURCE_DIR in the environment when set (the test of
// a relocated checkout reaches it through another path), else the folder
// this build was made from.
inline std::string source_dir() {
  const char *env = std::getenv("RELOCAN_SOURCE_DIR");
  return env && *env ? env : RELOCAN_SOURCE_DIR;
}
inline std::string data_dir() { return source_dir() + "/data"; }

// Rows of a tab-separated file of data/sources by the number in its first
// column, the header's names as keys.
inline std::map<int, std::map<std::string, std::string>> read_tsv(const std::string &name) {
  std::istringstream in(read_text(data_dir() + "/sources/" + name));
  auto split = [](const std::string &line) {
    std::vector<std::string> cells;
    std::istringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
    return cells;
  };
  std::string line;
  std::getline(in, line);
  std::vector<std::string> head = split(line);
  std::map<int, std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = split(line);
    auto &row = rows[std::stoi(cells.at(0))];
    for (size_t i = 0; i < head.size() && i < cells.size(); i++) row[head[i]] = cells[i];
  }
  return rows;
}

// Links the shipped data into the working directory as "data", so that a
// relocan.rcf there reads them through the short relative path "data/",
// wherever the checkout is (the configuration's values are single words of
// at most 80 characters).
inline void link_shipped_data() {
  std::error_code ec;
  std::filesystem::create_directory_symlink(data_dir(), "data", ec);
  if (ec) {
    std::fprintf(stderr, "cannot link %s: %s\n", data_dir().c_str(), ec.message().c_str());
    std::abort();
  }
}

// Makes and enters a fresh directory where the program runs as shipped,
// reading its data, interface file and help through the link "data":
// relocan.rcf is the shipped one with datapath and interfacefile pointed
// there, then extra (a later key wins); version.txt is a copy.
inline std::string enter_shipped_program_dir(const char *prefix, const std::string &extra = "") {
  std::string dir = enter_new_temp_dir(prefix);
  link_shipped_data();
  write_text("relocan.rcf", read_text(data_dir() + "/relocan.rcf") +
                                "\ndatapath= data/\ninterfacefile= data/relocan.ui\n" + extra);
  write_text("version.txt", read_text(data_dir() + "/version.txt"));
  return dir;
}
#endif
