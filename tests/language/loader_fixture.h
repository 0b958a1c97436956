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
inline constexpr const char *fakenames[] = {"decade", "doquit", "get_map_pos", "startup", "redrawf",
                                            "d1960",  "d1990",  "pick",        "a_command_whose_name_is_too_long"};
inline constexpr auto faketable = FAKE_TABLE(fakenames);
constexpr int NFAKE = int(faketable.size());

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
    CVsetcommands(faketable.data(), NFAKE);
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
