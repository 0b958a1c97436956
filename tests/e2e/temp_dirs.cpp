/*
 * Lets a test use relative file names in a directory of its own. Every directory entered goes on
 * the list of one global test environment, whose teardown deletes them after the last test.
 */
#include "temp_dirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct RemoveDirs : testing::Environment {
  std::vector<std::string> dirs;
  void TearDown() override {
    std::error_code ec;
    // The overload with ec reports a failure there instead of throwing, so one directory that
    // can't be removed doesn't keep the others.
    for (const std::string &d : dirs) std::filesystem::remove_all(d, ec);
  }
};
RemoveDirs *removedirs = static_cast<RemoveDirs *>(testing::AddGlobalTestEnvironment(new RemoveDirs));

}  // namespace

std::string enter_new_temp_dir(const char *prefix) {
  // mkdtemp writes the unique name over the six X's in place.
  std::string dir = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) {
    ADD_FAILURE() << "no temporary directory";
    return "";
  }
  removedirs->dirs.push_back(dir);
  return dir;
}

void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
