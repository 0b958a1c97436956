#include "report.h"

#include "app.h"

int main(int argc, char **argv) {
  if (!report_reads_journals(argc, argv)) enter_working_folder(own_executable());
  return report_main(argc, argv, stdout);
}
