// Fuzz target: arbitrary bytes as an interface file through both passes of
// the scanner and grammar. A fatal error is a normal end of an input.
#include "fuzz_support.h"
#include "load.h"
#include "runtime.h"

namespace {

int command(const char *, int, int, int) { return 0; }
const CVcommand commands[] = {{"a", command}, {"b", command}, {"pick", command}, {"startup", command}};

}  // namespace

void fuzz_setup(void) {
  CVsetcommands(commands, 4);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("ui.txt", data, size);
  releasetables();
  palettesize = size % 2 ? 256 : 16;
  try {
    countinterface("ui.txt");
    allocatetables();
    fillinterface("ui.txt");
    loadpalette();
  } catch (const FuzzFatal &) {
  }
  return 0;
}
