// shipped_program.h — the program with the shipped data, headless, in this
// benchmark process: a working directory of its own, and a start that stops
// after the first repaint.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/headless.h"
#include "app.h"

// A working directory whose relocan.rcf reads the shipped data, without login.
inline void enter_shipped_data(const char *prefix) {
  std::string dir = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) abort();
  std::ifstream in(RELOCAN_DATA_DIR "/relocan.rcf");
  std::string rcf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream("relocan.rcf") << rcf << "\ndatapath= " RELOCAN_DATA_DIR "/\ninterfacefile= "
                               << RELOCAN_DATA_DIR "/relocan.ui\ngetname= false\n";
  std::ifstream v(RELOCAN_DATA_DIR "/version.txt");
  std::ofstream("version.txt") << v.rdbuf();
}

inline bool &program_started() {
  static bool started = false;
  return started;
}

// The program in this process, stopped after its first repaint.
inline void start_program(const char *prefix) {
  struct ScriptDone {};
  if (program_started()) return;
  enter_shipped_data(prefix);
  headless_on_end([] { throw ScriptDone{}; });
  try {
    relocan_main(nullptr, nullptr, "", 0);
  } catch (const ScriptDone &) {
  }
  program_started() = true;
}
