// The whole program inside a benchmark's process: headless, with the shipped
// data and without the login, stopped after its first complete frame.
#pragma once

#include "../platform/headless.h"
#include "../tests/test_files.h"
#include "app.h"
#include "runtime.h"

namespace bench {

struct ScriptDone {};

inline bool &program_started() {
  static bool started = false;
  return started;
}

// A fresh working directory, removed at exit, whose relocan.rcf reads the
// shipped data and interface file without a login.
inline void enter_shipped_data() {
  enter_shipped_program_dir("relocan-bench-", "getname= false\n");
}

// Starts the program once in this process; it returns after the first repaint.
inline void start_program() {
  if (program_started()) return;
  enter_shipped_data();
  headless_on_end([] { throw ScriptDone{}; });
  try {
    relocan_main();
  } catch (const ScriptDone &) {
  }
  program_started() = true;
}

}  // namespace bench
