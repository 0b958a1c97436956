// help_commands.cpp — the Help menu's six help files, paged in the window
// "help".
#include "app.h"

namespace {

struct HelpWindow {
  int open = 0;
  std::string path;  // the file shown
};
HelpWindow help;

// The configured file of each item of the Help menu.
const std::string *help_file_of(const char *item) {
  static const struct {
    const char *item;
    const std::string *file;
  } files[] = {
      {"h0", &overviewhelpfile}, {"h1", &starthelpfile}, {"h2", &menuhelpfile},
      {"h3", &windowhelpfile},   {"h4", &modelhelpfile}, {"h5", &abouthelpfile},
  };
  for (const auto &f : files)
    if (CVstrcmpi(item, f.item) == 0) return f.file;
  return nullptr;
}

}  // namespace

int help_window_open(void) { return help.open; }
const std::string &help_path(void) { return help.path; }
void redraw_help_window(void) { CVshowhelppage(help.path.c_str(), 3, 1, -1); }

APP_COMMAND(cmd_showhelp) {
  (void)x, (void)y, (void)code;
  const char *item = name ? name : "";
  const std::string *file = help_file_of(item);
  if (!file) {
    CVerror(-1, "Showhelp got a wierd item: |%s|.\n", item);
    return 0;  // only when a fatal handler returns
  }
  help.path = datapath + *file;
  help.open = 1;
  return CVshowhelppage(help.path.c_str(), 0, 1, 1);
}

APP_COMMAND(cmd_helpnext) {
  (void)name, (void)x, (void)y, (void)code;
  return CVshowhelppage(help.path.c_str(), 1, 1, 1);
}

APP_COMMAND(cmd_helpprev) {
  (void)name, (void)x, (void)y, (void)code;
  return CVshowhelppage(help.path.c_str(), 2, 1, 1);
}

APP_COMMAND(cmd_helpdone) {
  (void)name, (void)x, (void)y, (void)code;
  help.open = 0;
  CVclosewindow("help");
  resume_pick_hint();
  return 1;
}
