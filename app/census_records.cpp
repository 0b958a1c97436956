// The populations and seats recorded at each census (CENSUS.DAT), for the
// report's comparison of a projection with what really happened.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app.h"
#include "report.h"

namespace {

constexpr int FIRST_CENSUS = 1960, LAST_CENSUS = 2020;

int wanted_year;
bool wanted_found;
CensusRecord *wanted;

// The census year of a keyword "popYYYY" or "seatsYYYY", or 0.
int census_of(const char *kw, const char *prefix) {
  size_t n = strlen(prefix);
  if (strncmp(kw, prefix, n) != 0 || strlen(kw) != n + 4) return 0;
  for (const char *p = kw + n; *p; p++)
    if (*p < '0' || *p > '9') return 0;
  return atoi(kw + n);
}

// Each format statement names the code and then, per census, its population
// and its seats ("index pop1960 seats1960 ..."); a statement holds at most
// five censuses, so the file has a block for each group of them.
int census_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  if (strcmp(keyword, "format=") != 0) return 1;
  int count;
  char kw[11][13];
  if (!CVrdformat(&count, kw) || count < 3 || count % 2 == 0) {
    CVerror(0, "Wrong number of data items in census database.\n");
    return 0;
  }
  bool paired = strcmp(kw[0], "index") == 0;
  for (int i = 1; paired && i < count; i += 2)
    paired = census_of(kw[i], "pop") != 0 && census_of(kw[i], "pop") == census_of(kw[i + 1], "seats");
  if (!paired) {
    CVerror(0, "Wrong data items in census database.\n");
    return 0;
  }
  int censuses = (count - 1) / 2, column = -1;
  for (int c = 0; c < censuses; c++)
    if (census_of(kw[1 + 2 * c], "pop") == wanted_year) column = c;
  if (column >= 0) {
    wanted_found = true;
    for (int k = 0; k < NUM_STATES; k++) wanted[k] = {0, 0};
  }
  for (int k = 0; k < NUM_STATES; k++) {
    int32_t code = CVrdinteger(), v[10];
    // Stops at the first value missing, so that one message says it.
    bool whole = !CVrdfailed();
    for (int i = 0; whole && i < 2 * censuses; i++) {
      v[i] = CVrdinteger();
      whole = !CVrdfailed();
    }
    if (!whole) {
      CVerror(0, "Only %d states in census database.\n", k);
      return 0;
    }
    int r = (code >= 0 && code < NUM_CODES) ? state_of_code[code] : NO_RECORD;
    if (column >= 0 && r != NO_RECORD) wanted[r] = {v[2 * column], v[2 * column + 1]};
  }
  return 1;
}

}  // namespace

bool is_census_year(int year) {
  return year >= FIRST_CENSUS && year <= LAST_CENSUS && year % 10 == 0;
}

void load_census_records(int year, CensusRecord out[NUM_STATES]) {
  wanted_year = year;
  wanted_found = false;
  wanted = out;
  std::string path = datapath + "CENSUS.DAT";
  FILE *f = CVopenfile(path.c_str(), "r");
  if (!f) CVerror(-1, "Unable to open census database.\n");
  int ok = CVrddatabase(f, census_callback, "CENSUS_RECORD", 0);
  fclose(f);
  if (ok && !wanted_found) CVerror(0, "No census of %d in census database.\n", year);
  if (!ok || !wanted_found) CVerror(-1, "Error while reading census database.\n");
}
