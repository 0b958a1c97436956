// The whole program inside a benchmark's process: headless, with the shipped
// data and without the login, stopped after its first complete frame.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/headless.h"
#include "app.h"

namespace bench {

struct ScriptDone {};

inline bool &program_started() {
  static bool started = false;
  return started;
}

// A fresh working directory, removed at exit, whose relocan.rcf reads the
// shipped data and interface file without a login.
inline void enter_shipped_data() {
  static std::vector<std::string> dirs;
  if (dirs.empty())
    std::atexit([] {
      std::error_code ec;
      for (const std::string &d : dirs) std::filesystem::remove_all(d, ec);
    });
  std::string dir = (std::filesystem::temp_directory_path() / "relocan-bench-XXXXXX").string();
  if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) std::abort();
  dirs.push_back(dir);
  std::ifstream in(RELOCAN_DATA_DIR "/relocan.rcf");
  std::string rcf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream("relocan.rcf") << rcf << "\ndatapath= " RELOCAN_DATA_DIR "/\ninterfacefile= "
                               << RELOCAN_DATA_DIR "/relocan.ui\ngetname= false\n";
  std::ifstream v(RELOCAN_DATA_DIR "/version.txt");
  std::ofstream("version.txt") << v.rdbuf();
}

// Starts the program once in this process; it returns after the first repaint.
inline void start_program() {
  if (program_started()) return;
  enter_shipped_data();
  headless_on_end([] { throw ScriptDone{}; });
  try {
    relocan_main(nullptr, nullptr, "", 0);
  } catch (const ScriptDone &) {
  }
  program_started() = true;
}

}  // namespace bench
