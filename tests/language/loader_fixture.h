// loader_fixture.h — a temporary working directory, a fake command table and
// a fatal path that throws, for the loader's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cv.h"
#include "runtime.h"
#include "grammar.h"
#include "load.h"
#include "fake_commands.h"
#include "test_files.h"

struct Fatal {
  int code;
};
inline void throwfatal(int code) { throw Fatal{code}; }

// Every fake command records its name and arguments.
#define FAKE_COMMANDS(X) \
  X(0, decade) X(1, doquit) X(2, get_map_pos) X(3, startup) X(4, redrawf) X(5, d1960) X(6, d1990) X(7, pick) \
  X(8, a_command_whose_name_is_too_long)

inline const char *const fakenames[] = {
#define NAME(n, s) #s,
    FAKE_COMMANDS(NAME)
#undef NAME
};

inline const CVcommand faketable[] = {
#define ENTRY(n, s) {#s, recorded_command<fakenames, n>},
    FAKE_COMMANDS(ENTRY)
#undef ENTRY
};
constexpr int NFAKE = sizeof faketable / sizeof faketable[0];

inline CVcommandfunc fake(const char *name) {
  for (const CVcommand &c : faketable)
    if (std::string(c.name) == name) return c.func;
  return nullptr;
}

class LoaderTest : public testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    dir = enter_new_temp_dir("relocan-lang-");
    CVsetfatalhandler(throwfatal);
    CVsetcommands(faketable, NFAKE);
    palettesize = 16;
  }
  void TearDown() override {
    // The fatal path is the only one that closes the error log; close it so
    // that a next test in this process opens its own.
    CVsetfatalhandler(throwfatal);
    try {
      CVerror(-1, "%s", "");
    } catch (const Fatal &) {
    }
    CVsetfatalhandler(nullptr);
    releasetables();
  }

  void write(const std::string &file, const std::string &text) { write_text(dir / file, text); }
  std::string read(const std::string &file) { return read_text(dir / file); }
  // error.log without its banner line.
  std::string errors() {
    std::string log = read("error.log");
    size_t nl = log.find('\n');
    return nl == std::string::npos ? "" : log.substr(nl + 1);
  }

  // Both passes over text, as CVinterfaceinit runs them.
  void load(const std::string &text) {
    releasetables();
    write("ui.txt", text);
    countinterface("ui.txt");
    allocatetables();
    fillinterface("ui.txt");
  }
  // The fatal message that loading text ends with, or "" when it loads.
  std::string loadfails(const std::string &text) {
    try {
      load(text);
    } catch (const Fatal &f) {
      EXPECT_EQ(f.code, -1);
      return errors();
    }
    return "";
  }
};
