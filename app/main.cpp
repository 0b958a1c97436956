// The program's entry: the command line has no meaning to Relocan.
#include "app.h"

int main(int, char **) {
  enter_working_folder(own_executable());
  return relocan_main(nullptr, nullptr, "", 0);
}
