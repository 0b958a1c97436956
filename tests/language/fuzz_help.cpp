// Fuzz target: arbitrary bytes as a help file, paged forward to its end and
// back to its first page in the program's own help window, and as the
// version file. Paging must end: every page but an empty last one uses up
// at least one byte of the file.
#include <cstdlib>

#include "app.h"
#include "fuzz_support.h"
#include "load.h"
#include "runtime.h"

namespace {

int state_of(const char *button) {
  int w = getname(Win, sizeof(CVwindow), nWin, "help", "window");
  return Win[w].wb[getname(Win[w].wb, sizeof(CVbutton), Win[w].nwb, button, "button")].state;
}

}  // namespace

void fuzz_setup(void) {
  CVsetcommands(app_commands, app_command_count);
  CVinterfaceinit("Relocan", RELOCAN_DATA_DIR "/relocan.ui", BSTORE, "wt", 16, nullptr, nullptr,
                  "", 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("page.hlp", data, size);
  fuzz_write_file("version.txt", data, size);
  const long most = long(size) + 2;
  if (!CVshowhelppage("page.hlp", 0, 1, 1)) std::abort();
  long pages = 1;
  while (state_of("helpnext") == 1) {
    if (++pages > most) std::abort();
    CVshowhelppage("page.hlp", 1, 1, 1);
  }
  CVshowhelppage("page.hlp", 3, 1, -1);  // a repaint shows the last page again
  for (long back = 0; state_of("helpprev") == 1; back++) {
    if (back > pages) std::abort();
    CVshowhelppage("page.hlp", 2, 1, 1);
  }
  // Back on the first page: "Previous" is off, or both are hidden.
  if (state_of("helpprev") != 0 && state_of("helpprev") != -1) std::abort();
  CVclosewindow("help");
  forgetversion();
  CVshowversion("version.txt");
  return 0;
}
