// Where an installed program runs: a relocan.rcf in the current directory
// wins; otherwise the user's folder under the XDG data directory, made on
// first start with a relocan.rcf that leads to the installed data through a
// link, whatever the install path looks like.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void put(const fs::path &p, const std::string &text) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class WorkingFolder : public testing::Test {
 protected:
  fs::path root, old;
  fs::path prefix;     // an install prefix longer than a configuration word, with spaces
  fs::path installed;  // prefix/share/relocan
  std::string exe;

  void SetUp() override {
    old = fs::current_path();
    root = make_temp_dir("relocan-wf-");
    prefix = root / "Program Files for the Class" / "a prefix long enough to pass eighty characters";
    ASSERT_GT(prefix.string().size(), 80u);
    installed = install(prefix);
    exe = (prefix / "bin" / "relocan").string();
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    fs::create_directories(root / "home" / "Desktop");
    fs::current_path(root / "home" / "Desktop");
  }
  void TearDown() override {
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // What the package puts under a prefix: the shipped relocan.rcf (its
  // paths for running inside the data folder) and the files it names.
  fs::path install(const fs::path &at) {
    fs::path share = at / "share" / "relocan";
    put(at / "bin" / "relocan", "");
    put(share / "relocan.rcf",
        "# shipped\r\ndatabase= AP_config\r\ndatapath= ./\r\ninterfacefile= relocan.ui\r\n"
        "statesmap= STATES.MAP\r\ngetname= true\r\n");
    put(share / "relocan.ui", "interface\n");
    put(share / "version.txt", "Version 1.0\n");
    return fs::canonical(share);
  }

  fs::path user_folder() const { return root / "home" / ".local" / "share" / "relocan"; }
};

TEST_F(WorkingFolder, FirstStartMakesTheUsersFolderAndRunsThere) {
  ASSERT_EQ(enter_working_folder(exe), 1);
  fs::path folder = user_folder();
  EXPECT_EQ(fs::current_path(), fs::canonical(folder));
  EXPECT_EQ(fs::read_symlink(folder / "data"), installed);
  EXPECT_EQ(slurp("version.txt"), "Version 1.0\n");
  EXPECT_EQ(slurp("data/relocan.ui"), "interface\n");
  std::string rcf = slurp("relocan.rcf");
  EXPECT_NE(rcf.find("\ndatapath= data/\n"), std::string::npos) << rcf;
  EXPECT_NE(rcf.find("\ninterfacefile= data/relocan.ui\n"), std::string::npos) << rcf;
  EXPECT_NE(rcf.find("\nstatesmap= STATES.MAP\ngetname= true\n"), std::string::npos) << rcf;
  EXPECT_EQ(rcf.find("./"), std::string::npos) << rcf;
  // The program's own reader takes it.
  reset_configuration();
  read_configuration_file();
  EXPECT_EQ(datapath, "data/");
  EXPECT_EQ(interfacefile, "data/relocan.ui");
  EXPECT_EQ(getname_on, 1);
  EXPECT_FALSE(fs::exists(root / "home" / "Desktop" / "output.log"));
}

TEST_F(WorkingFolder, ConfigurationInTheCurrentDirectoryWins) {
  put("relocan.rcf", "database= AP_config\n");
  EXPECT_EQ(enter_working_folder(exe), 0);
  EXPECT_EQ(fs::current_path(), fs::canonical(root / "home" / "Desktop"));
  EXPECT_FALSE(fs::exists(user_folder()));
}

TEST_F(WorkingFolder, NotInstalledStaysWhereItIs) {
  for (const std::string &program : {(root / "build" / "app" / "relocan").string(), std::string()}) {
    EXPECT_EQ(enter_working_folder(program), 0) << program;
    EXPECT_EQ(fs::current_path(), fs::canonical(root / "home" / "Desktop"));
    EXPECT_FALSE(fs::exists(user_folder()));
  }
}

TEST_F(WorkingFolder, XdgDataHomeWhenAbsolute) {
  setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  ASSERT_EQ(enter_working_folder(exe), 1);
  EXPECT_EQ(fs::current_path(), fs::canonical(root / "xdg" / "relocan"));
  // A relative one is to be ignored.
  fs::current_path(root / "home" / "Desktop");
  setenv("XDG_DATA_HOME", "xdg", 1);
  ASSERT_EQ(enter_working_folder(exe), 1);
  EXPECT_EQ(fs::current_path(), fs::canonical(user_folder()));
}

TEST_F(WorkingFolder, LaterStartsKeepTheSettingsAndFollowTheData) {
  ASSERT_EQ(enter_working_folder(exe), 1);
  put("relocan.rcf", slurp("relocan.rcf") + "windowscale= 2\n");
  std::string edited = slurp("relocan.rcf");
  put("output.log", "User is: Ada\n");
  // The package unpacked somewhere else, the first copy gone.
  fs::path moved = install(root / "elsewhere");
  fs::remove_all(prefix);
  fs::current_path(root / "home" / "Desktop");
  ASSERT_EQ(enter_working_folder((root / "elsewhere" / "bin" / "relocan").string()), 1);
  EXPECT_EQ(fs::read_symlink(user_folder() / "data"), moved);
  EXPECT_EQ(slurp("relocan.rcf"), edited);
  EXPECT_EQ(slurp("output.log"), "User is: Ada\n");
  EXPECT_EQ(slurp("data/relocan.ui"), "interface\n");
}

TEST_F(WorkingFolder, WhatTheUserPutThereIsLeftAlone) {
  fs::path folder = user_folder();
  put(folder / "data" / "relocan.ui", "the teacher's own\n");
  put(folder / "version.txt", "Version 0.9\n");
  ASSERT_EQ(enter_working_folder(exe), 1);
  EXPECT_FALSE(fs::is_symlink(folder / "data"));
  EXPECT_EQ(slurp("data/relocan.ui"), "the teacher's own\n");
  EXPECT_EQ(slurp("version.txt"), "Version 0.9\n");
}

TEST_F(WorkingFolder, UnusableFolderIsSaidAndTheProgramStays) {
  put(root / "home" / ".local" / "share", "a file where the folder should be\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(enter_working_folder(exe), 0);
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("cannot use the folder"), std::string::npos) << said;
  EXPECT_EQ(fs::current_path(), fs::canonical(root / "home" / "Desktop"));

  unsetenv("HOME");
  testing::internal::CaptureStdout();
  EXPECT_EQ(enter_working_folder(exe), 0);
  said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("no home folder"), std::string::npos) << said;
}

}  // namespace
