// report_run.h — relocan-report run in the test's own process.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "report.h"

// What the report prints on standard output for these arguments; its exit
// status in *status.
inline std::string report_output(std::vector<const char *> args, int *status) {
  args.insert(args.begin(), "relocan-report");
  FILE *out = tmpfile();
  *status = report_main(static_cast<int>(args.size()), const_cast<char **>(args.data()), out);
  rewind(out);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
  fclose(out);
  return text;
}
