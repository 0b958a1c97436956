// quit_commands.cpp — leaving through the "Quit" window, which asks first.
#include "app.h"

namespace {
int quit_open = 0;  // the Quit window is open
}

int quit_window_open(void) { return quit_open; }

APP_COMMAND(cmd_doquit) {
  (void)name, (void)x, (void)y, (void)code;
  quit_open = 1;
  CVopenwindow("Quit", 1, 1);
  return 1;
}

APP_COMMAND(cmd_cancelquit) {
  (void)name, (void)x, (void)y, (void)code;
  quit_open = 0;
  CVclosewindow("Quit");
  return 1;
}

// Logged even when the login never completed: the name is then empty.
APP_COMMAND(cmd_reallyquit) {
  (void)name, (void)x, (void)y, (void)code;
  if (getname_on) {
    CVwriteoutputlog("User %s exiting.\n", user_name);
    CVwriteoutputlog("\n\n");
  }
  journal_quit();
  CVquit(nullptr);
}
