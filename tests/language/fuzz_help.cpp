// Fuzz target: arbitrary bytes as a help file, paged forward to its end and
// two pages back in the program's own help window, and as the version file.
// Paging must end: every page but an empty last one uses up at least one
// byte of the file.
#include <cstdlib>
#include <utility>
#include <vector>

#include "app.h"
#include "fuzz_support.h"
#include "load.h"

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
  // The buttons' states on each page as paging forward left them.
  std::vector<std::pair<int, int>> seen;
  auto buttons = [] { return std::make_pair(state_of("helpnext"), state_of("helpprev")); };
  if (!CVshowhelppage("page.hlp", 0, 1, 1)) std::abort();
  seen.push_back(buttons());
  // Past the first pages each page is drawn over the last without the
  // window's own redraw (mode 4 reads and shows the next page as mode 1
  // does): the frame and buttons are the same whatever the file holds, and
  // a file of a thousand form feeds would cost a thousand redraws. The
  // repaint below redraws the last page in full.
  while (state_of("helpnext") == 1) {
    if (long(seen.size()) >= most) std::abort();
    CVshowhelppage("page.hlp", seen.size() < 8 ? 1 : 4, 1, 1);
    seen.push_back(buttons());
  }
  CVshowhelppage("page.hlp", 3, 1, -1);  // a repaint shows the last page again
  if (buttons() != seen.back()) std::abort();
  // Two steps back reach the first page of a file of up to three pages and
  // take both turns of the step's arithmetic; every further step is the
  // same one again, redrawing the window and reading the file once more.
  // Each page back shows the buttons it showed on the way forward.
  size_t page = seen.size() - 1;
  for (int back = 0; back < 2 && state_of("helpprev") == 1; back++) {
    CVshowhelppage("page.hlp", 2, 1, 1);
    if (page == 0 || buttons() != seen[--page]) std::abort();
  }
  // Back on the first page: "Previous" is off, or both are hidden.
  if (page == 0 && state_of("helpprev") != 0 && state_of("helpprev") != -1) std::abort();
  CVclosewindow("help");
  forgetversion();
  CVshowversion("version.txt");
  return 0;
}
