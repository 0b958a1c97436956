// fuzz_support.h — what the fuzz targets share: a private working directory
// that is removed at exit, and a fatal path that unwinds instead of exiting.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cv.h"

struct FuzzFatal {};

inline std::string &fuzz_workdir() {
  static std::string dir;
  return dir;
}

// The target works in its own directory, so the paths libFuzzer is given
// (corpus folders, inputs, the dictionary, where failing inputs go) are made
// absolute first; failing inputs go to the starting folder by default, not
// into the directory that is removed at exit. The program's own path cannot
// be changed here (libFuzzer refuses): -merge and -jobs start the program
// again by it, so for those give it with its full path.
inline void fuzz_absolute_paths(int *argc, char ***argv) {
  static std::vector<std::string> texts;
  static std::vector<char *> args;
  const std::string here = std::filesystem::current_path().string() + "/";
  bool prefix = false;
  texts.push_back((*argv)[0]);
  for (int i = 1; i < *argc; i++) {
    std::string a = (*argv)[i];
    for (const char *flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
      std::string f = flag;
      if (a.rfind(f, 0) == 0 && a.size() > f.size() && a[f.size()] != '/') a = f + here + a.substr(f.size());
    }
    if (a.rfind("-artifact_prefix=", 0) == 0) prefix = true;
    if (!a.empty() && a[0] != '-' && a[0] != '/') a = here + a;
    texts.push_back(a);
  }
  if (!prefix) texts.push_back("-artifact_prefix=" + here);
  for (std::string &t : texts) args.push_back(t.data());
  args.push_back(nullptr);
  *argc = int(texts.size());
  *argv = args.data();
}

// Creates and enters the directory. error.log goes to /dev/null there: a
// run of millions of inputs that only warn would otherwise fill the disk.
inline void fuzz_enter_workdir(void) {
  std::string &dir = fuzz_workdir();
  dir = (std::filesystem::temp_directory_path() / "relocan-fuzz-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) std::abort();
  if (symlink("/dev/null", "error.log") != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(fuzz_workdir(), ignored);
  });
  CVsetfatalhandler([](int) { throw FuzzFatal{}; });
}

inline void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The shipped copy of a data file, read once.
inline std::string fuzz_read_file(const std::string &path) {
  std::string text;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) std::abort();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Each target's own set-up, run in its directory once before the first
// input, so that nothing it sets up is taken for a leak of an input. This
// header is included by the one source file of each target.
void fuzz_setup(void);

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz_absolute_paths(argc, argv);
  fuzz_enter_workdir();
  fuzz_setup();
  return 0;
}
