// Fuzz target: arbitrary bytes as an interface file through both passes of
// the scanner and grammar. A fatal error is a normal end of an input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cv.h"
#include "load.h"

namespace {

struct Fatal {};
void throwfatal(int) { throw Fatal{}; }

int command(const char *, int, int, int) { return 0; }
const CVcommand commands[] = {{"a", command}, {"b", command}, {"pick", command}, {"startup", command}};

std::string workdir;
void removeworkdir() {
  std::error_code ignored;
  std::filesystem::remove_all(workdir, ignored);
}

// Inputs are written to a file in a private directory, which also takes
// error.log.
bool setup() {
  workdir = (std::filesystem::temp_directory_path() / "relocan-fuzz-XXXXXX").string();
  if (mkdtemp(workdir.data()) == nullptr || chdir(workdir.c_str()) != 0) std::abort();
  std::atexit(removeworkdir);
  CVsetfatalhandler(throwfatal);
  CVsetcommands(commands, 4);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setup();
  (void)ready;
  FILE *f = std::fopen("ui.txt", "wb");
  if (f == nullptr) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  releasetables();
  palettesize = size % 2 ? 256 : 16;
  try {
    countinterface("ui.txt");
    allocatetables();
    fillinterface("ui.txt");
    loadpalette();
  } catch (const Fatal &) {
  }
  return 0;
}
