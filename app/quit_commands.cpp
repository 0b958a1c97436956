// quit_commands.cpp — leaving through the "Quit" window, which asks first.
#include "app.h"

namespace {
int quit_open = 0;  // the Quit window is open
}

int quit_window_open(void) { return quit_open; }

APP_COMMAND(cmd_doquit) {
  quit_open = 1;
  CVopenwindow("Quit", 1, 1);
  return 1;
}

APP_COMMAND(cmd_cancelquit) {
  quit_open = 0;
  CVclosewindow("Quit");
  return 1;
}

// Logged even when the login never completed: the name is then empty.
APP_COMMAND(cmd_reallyquit) {
  if (getname_on) {
    CVwriteoutputlog("User %s exiting.\n", user_name);
    CVwriteoutputlog("\n\n");
  }
  journal_quit();
  CVquit(nullptr);
}

// The close box asks first, as File -> Quit does; a menu left open is closed
// so that it cannot be put back over the question.
int close_box_quit(const char *, int, int, int) {
  if (quit_open) return 1;
  CVclosepopup();
  return cmd_doquit(nullptr, 0, 0, 0);
}

// SIGTERM and SIGINT (a logout, a teacher's shutdown) end as Quit does.
int terminate_quit(const char *, int, int, int) { return cmd_reallyquit(nullptr, 0, 0, 0); }
