// screen.cpp — the full repaint, which also keeps the login prompt on show
// until the user has given a name, and the end of the login.
#include "app.h"

namespace {

// What the screen has shown so far; only this file changes it.
struct Screen {
  int first_draw_pending = 1;  // the first full repaint has not been made
  int login_started = 0;       // the login prompt is open
  int login_done = 0;          // a name was entered
};
Screen screen;

void open_login_prompt(void) {
  CVprompttext(CVgetmessage("loginmsg"), 0, login_complete, CVcolorbyname("loginfg"), user_name);
}

}  // namespace

int first_draw_pending(void) { return screen.first_draw_pending; }
int login_started(void) { return screen.login_started; }
int login_done(void) { return screen.login_done; }

// Windows that lie over the others are repainted last.
APP_COMMAND(cmd_redrawf) {
  CVPsetfont(15);
  if (getname_on && !screen.login_done) {
    if (screen.login_started) open_login_prompt();
    return 1;
  }
  CVredrawwindow("root");
  CVshowversion("version.txt");
  CVredrawwindow("message");
  redraw_editor();
  refresh_editor();
  redraw_map_window(1);
  redraw_point_state();
  refresh_national_window();
  refresh_move_window();
  refresh_year_window();
  if (mig_window_open()) redraw_mig_window();
  else if (help_window_open()) redraw_help_window();
  if (quit_window_open()) CVredrawwindow("Quit");
  // Without a login, the first repaint shows the hints a login would.
  CVshowhint(screen.first_draw_pending && !getname_on ? 1 : -1);
  screen.first_draw_pending = 0;
  return 1;
}

int login_complete(void) {
  CVshowhint(1);
  screen.login_done = 1;
  screen.login_started = 0;
  CVwriteoutputlog("User is: %s\n", user_name);
  journal_entry("login", "", "");
  return cmd_redrawf(nullptr, 0, 0, 0);
}

APP_COMMAND(cmd_startup) {
  CVdisablefunction("startup");
  if (getname_on) {
    screen.login_started = 1;
    open_login_prompt();
  }
  return 1;
}

// The alert says that nothing was saved: captures are off, or this one failed.
APP_COMMAND(cmd_dosavesc) {
  char file[CV_NAMEBUF] = "apprtn";
  if (graphfileformat == GRAPH_NONE) {
    CVPbeep();
    journal_entry("capture", "", "not saved", "no capture format in relocan.rcf");
  } else if (!CVsavescreen(file, graphfileformat)) {
    CVPbeep();
    journal_entry("capture", "", "not saved", "error.log says why");
  } else {
    journal_entry("capture", "", file);
  }
  return 1;
}
