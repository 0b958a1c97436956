// fake_commands.h — fake commands that record every call, for the library's
// tests: a table's entry {"name", recorded_command<names, n>} records its
// calls under names[n].
#pragma once

#include <string>
#include <vector>

#include "headless.h"

// One call of a recorded command.
struct Call {
  std::string command;
  std::string name;  // "" for a null name
  int x, y, code;
  long clock;        // virtual milliseconds when it ran
};

inline std::vector<Call> &calls() {
  static std::vector<Call> c;
  return c;
}

template <const char *const *Names, int N>
int recorded_command(const char *name, int x, int y, int code) {
  calls().push_back({Names[N], name ? name : "", x, y, code, headless_clock()});
  return 0;
}
