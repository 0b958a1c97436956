// fake_commands.h — fake commands that record every call, for the library's
// tests: FAKE_TABLE(names) is a command table whose entry n is called
// names[n] and records its calls under that name.
#pragma once

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cv.h"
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

template <const char *const *Names, size_t... I>
constexpr std::array<CVcommand, sizeof...(I)> fake_table(std::index_sequence<I...>) {
  return {{{Names[I], recorded_command<Names, int(I)>}...}};
}
#define FAKE_TABLE(names) fake_table<names>(std::make_index_sequence<std::size(names)>{})
