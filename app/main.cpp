// The program's entry: the command line has no meaning to Relocan.
#include <csignal>

#include "app.h"

int main(int, char **) {
  enter_working_folder(own_executable());
#ifndef __EMSCRIPTEN__
  // A limit on file sizes makes a failed write, which the logs report,
  // instead of ending the lesson.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!lock_working_folder()) refuse_start("Relocan is already running in this folder.\n", 0);
#endif
  return relocan_main(nullptr, nullptr, "", 0);
}
