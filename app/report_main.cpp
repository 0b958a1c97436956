#include "report.h"

#include "app.h"

int main(int argc, char **argv) {
  enter_working_folder(own_executable());
  return report_main(argc, argv, stdout);
}
