// decade_commands.cpp — the Decade menu: reload a census decade, always,
// also the one already loaded (every edit is dropped). A decade that cannot
// be read changes nothing; the activity log records only the decades read.
#include "app.h"

namespace {

int read_decade(int year) {
  if (switch_decade(year)) {
    CVwriteoutputlog("User is reading %d data.\n", year);
    journal_entry("decade", "", std::to_string(year));
  } else {
    journal_entry("decade", "", std::to_string(year),
                  "not loaded: the " + std::to_string(data_year) + " data and every change are kept");
  }
  return 1;
}

}  // namespace

APP_COMMAND(cmd_d1960) { return read_decade(1960); }
APP_COMMAND(cmd_d1970) { return read_decade(1970); }
APP_COMMAND(cmd_d1980) { return read_decade(1980); }
APP_COMMAND(cmd_d1990) { return read_decade(1990); }
APP_COMMAND(cmd_d2000) { return read_decade(2000); }
APP_COMMAND(cmd_d2010) { return read_decade(2010); }
APP_COMMAND(cmd_d2020) { return read_decade(2020); }
