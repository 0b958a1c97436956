// The populations and seats recorded at each census (CENSUS.DAT), for the
// report's comparison of a projection with what really happened.
#include <cstring>
#include <string>

#include "app.h"
#include "report.h"

namespace {

constexpr int FIRST_CENSUS = 1960, LAST_CENSUS = 2000;
constexpr int CENSUSES = (LAST_CENSUS - FIRST_CENSUS) / 10 + 1;

int wanted_year;
CensusRecord *wanted;

int census_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  if (strcmp(keyword, "format=") != 0) return 1;
  int count;
  char kw[11][13];
  if (!CVrdformat(&count, kw) || count != 1 + 2 * CENSUSES) {
    CVerror(0, "Wrong number of data items in census database.\n");
    return 0;
  }
  int column = (wanted_year - FIRST_CENSUS) / 10;
  for (int k = 0; k < NUM_STATES; k++) wanted[k] = {0, 0};
  for (int k = 0; k < NUM_STATES; k++) {
    int32_t code = CVrdinteger(), v[2 * CENSUSES];
    // Stops at the first value missing, so that one message says it.
    bool whole = !CVrdfailed();
    for (int i = 0; whole && i < 2 * CENSUSES; i++) {
      v[i] = CVrdinteger();
      whole = !CVrdfailed();
    }
    if (!whole) {
      CVerror(0, "Only %d states in census database.\n", k);
      return 0;
    }
    int r = (code >= 0 && code < NUM_CODES) ? state_of_code[code] : NO_RECORD;
    if (r != NO_RECORD) wanted[r] = {v[2 * column], v[2 * column + 1]};
  }
  return 1;
}

}  // namespace

bool is_census_year(int year) {
  return year >= FIRST_CENSUS && year <= LAST_CENSUS && year % 10 == 0;
}

void load_census_records(int year, CensusRecord out[NUM_STATES]) {
  wanted_year = year;
  wanted = out;
  std::string path = datapath + "CENSUS.DAT";
  FILE *f = CVopenfile(path.c_str(), "r");
  if (!f) CVerror(-1, "Unable to open census database.\n");
  int ok = CVrddatabase(f, census_callback, "CENSUS_RECORD", 0);
  fclose(f);
  if (!ok) CVerror(-1, "Error while reading census database.\n");
}
