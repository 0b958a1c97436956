// Loading the states map, the state names and one decade's data sets.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app.h"

uint8_t (*state_color_lookup)(const char *name) = nullptr;

namespace {

// The map picture points into this buffer for the whole run.
std::vector<uint16_t> map_buffer;

// The order of the migration table's rows and columns; it stays from one
// migration file to the next.
int32_t mig_order[NUM_STATES];
int32_t mig_checksum;

// Where the decade's loaders write: the loaded data, or a scratch set that
// becomes the loaded data only once every file of the decade has read.
struct Target {
  StateRecord *states;
  int32_t (*migration)[NUM_STATES];
  int32_t *national_immigration;
};
Target target = {states, migration_table, &national_immigration};

// How a data set that cannot be read is reported: -1 ends the program (at
// start-up), 0 leaves the loaded data to the caller, which keeps them.
int failure_code = -1;
std::string failed_file;  // the last one that could not be read

std::string format_path(const char *fmt, auto... args) {
  int n = snprintf(nullptr, 0, fmt, args...);
  std::string s(n > 0 ? n : 0, '\0');
  snprintf(s.data(), s.size() + 1, fmt, args...);
  return s;
}

// Record number of a code, or NO_RECORD for codes without a record or out of
// range (which the shipped data never hold; they are skipped, not stored).
int record_of(int code) {
  return (code >= 0 && code < NUM_CODES) ? state_of_code[code] : NO_RECORD;
}

// A migration or immigration value in the file's unit becomes hundreds: the
// division truncates toward zero and only a remainder above 49 adds one.
int32_t hundreds_of(int32_t v) { return v / 100 + (v % 100 > 49 ? 1 : 0); }

int decade_suffix(void) { return data_year - 1900; }

// Opens, reads and closes one data set; each of the two messages is
// reported with failure_code. False when the set could not be read.
bool load_database(const std::string &path, const char *mode, CVdatabasecallback cb,
                   const char *tag, const std::string &open_msg, const std::string &read_msg) {
  FILE *f = CVopenfile(path.c_str(), mode);
  int ok = 0;
  if (f != nullptr) {
    ok = CVrddatabase(f, cb, tag, 0);
    fclose(f);
  }
  if (ok) return true;
  failed_file = path;
  CVerror(failure_code, "%s", (f != nullptr ? read_msg : open_msg).c_str());
  return false;
}

// One value of the file; false when it held no number there (the end of the
// file included), which fails the whole file.
bool read_int(int32_t &v) {
  v = CVrdinteger();
  return !CVrdfailed();
}

bool read_real(double &v) {
  v = CVrdreal();
  return !CVrdfailed();
}

// Reads a format statement that must hold `want` keywords.
int read_format(int want, int *count, char kw[11][13]) {
  return CVrdformat(count, kw) && *count == want;
}

// Reads a format statement that must list exactly the n keywords expected;
// a wrong count and a wrong keyword are reported, each with its message.
bool read_expected_format(const char *const *expected, int n, const std::string &wrong_count,
                          const std::string &wrong_items) {
  int count;
  char kw[11][13];
  if (!CVrdformat(&count, kw)) return false;
  if (count != n) {
    CVerror(0, "%s", wrong_count.c_str());
    return false;
  }
  for (int i = 0; i < n; i++) {
    if (strcmp(kw[i], expected[i]) != 0) {
      CVerror(0, "%s", wrong_items.c_str());
      return false;
    }
  }
  return true;
}

int names_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD || strcmp(keyword, "format=") != 0) return 1;
  static const char *const expected[5] = {"index", "name", "color", "labelx", "labely"};
  if (!read_expected_format(expected, 5, "Wrong number of data items in name database.\n",
                            "Wrong data items in name database.\n"))
    return 0;
  for (StateRecord &s : states) s.name[0] = '\0';
  for (int32_t &r : state_of_code) r = NO_RECORD;
  for (int k = 0; k < NUM_STATES; k++) {
    StateRecord &s = states[k];
    char word[81];
    bool whole = read_int(s.index) && CVrdspacedstring(s.name, 80) && CVrdstring(word, 80) &&
                 read_int(s.labelx) && read_int(s.labely);
    if (!whole) {
      CVerror(0, "Only %d states in name database.\n", k);
      return 0;
    }
    if (s.index < 0 || s.index >= NUM_CODES) {
      CVerror(0, "State code %d out of range in name database.\n", s.index);
      return 0;
    }
    // A second record of a code would leave the first one without data.
    if (state_of_code[s.index] != NO_RECORD) {
      CVerror(0, "State code %d listed twice in name database.\n", s.index);
      return 0;
    }
    state_of_code[s.index] = k;
    s.color = state_color_lookup ? state_color_lookup(word) : 0;
  }
  return 1;
}

int state_data_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD || strcmp(keyword, "format=") != 0) return 1;
  static const char *const expected[3] = {"index", "name", "pop"};
  if (!read_expected_format(expected, 3,
                            format_path("Wrong number of data items in %d database.\n", data_year),
                            format_path("Wrong data items in %d data.\n", data_year)))
    return 0;
  for (int k = 0; k < NUM_STATES; k++) {
    int32_t code, p;
    char name[81];
    if (!read_int(code) || !CVrdspacedstring(name, 80) || !read_int(p)) return 0;
    int r = record_of(code);
    if (r == NO_RECORD) continue;
    target.states[r].base_pop = clamp_int32(static_cast<int64_t>(p) * 10);
    target.states[r].cur_pop = target.states[r].base_pop;
    target.states[r].net_migration = 0;
  }
  return 1;
}

int growth_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) return 1;
  if (strcmp(keyword, "format=") == 0) {
    int count;
    char kw[11][13];
    if (!read_format(2, &count, kw)) return 0;
  }
  for (int k = 0; k < 56; k++) {
    int32_t code;
    double rate;
    if (!read_int(code) || !read_real(rate)) return 0;
    int r = record_of(code);
    if (r != NO_RECORD) target.states[r].growth = rate / 1000.0 + 1.0;
  }
  return 1;
}

bool is_keyword(const char *keyword, const char *plain) {
  return strcmp(keyword, plain) == 0 || (keyword[0] == '\r' && strcmp(keyword + 1, plain) == 0);
}

bool read_migtable(void) {
  for (int i = 0; i < NUM_STATES; i++) {
    for (int j = 0; j < NUM_STATES; j++) {
      int32_t v;
      if (!read_int(v)) return false;
      // int32 sum as the file's writer computed it, wrapping without overflow
      mig_checksum = static_cast<int32_t>(static_cast<uint32_t>(mig_checksum) + static_cast<uint32_t>(v));
      int32_t m = hundreds_of(v);
      int src = record_of(mig_order[i]);
      int dst = record_of(mig_order[j]);
      if (src == NO_RECORD || dst == NO_RECORD) continue;
      target.migration[src][dst] = m;
      // A damaged file may repeat codes or blocks: the nets stop at the ends
      // of their range instead of overflowing.
      target.states[src].net_migration = clamp_int32(int64_t(target.states[src].net_migration) - m);
      target.states[dst].net_migration = clamp_int32(int64_t(target.states[dst].net_migration) + m);
    }
  }
  return true;
}

int migration_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) {
    mig_checksum = 0;
    return 1;
  }
  if (is_keyword(keyword, "format=")) {
    int count;
    char kw[11][13];
    if (!CVrdformat(&count, kw)) {
      CVerror(0, "Can't read format in migration database.\n|%s|\n", keyword);
      return 0;
    }
    if (count != 1) {
      CVerror(0, "Bad # of format words in migration database:%ld\n", static_cast<long>(count));
      return 0;
    }
    if (strcmp(kw[0], "fipscode") == 0) {
      for (int32_t &code : mig_order)
        if (!read_int(code)) return 0;
    } else if (strcmp(kw[0], "migtable") == 0) {
      if (!read_migtable()) return 0;
    }
    char word[81];
    if (!CVrdstring(word, 80)) return 0;
    if (strcmp(word, "endformat") != 0 && strcmp(word, "\rendformat") != 0 &&
        strcmp(word, "\nendformat") != 0) {
      CVerror(0, "endformat expected in %d migration database.\n|%s|\n", data_year, word);
      return 0;
    }
    return 1;
  }
  if (is_keyword(keyword, "checksum=")) {
    int32_t sum;
    if (!read_int(sum)) return 0;
    if (sum != mig_checksum) {
      CVerror(0, "Checksums don't match in %d migration database.\n", data_year);
      return 0;
    }
    return 1;
  }
  CVerror(0, "Unknown error in %d migration database.\n", data_year);
  return 0;
}

// The immigration file: a code and one column per decade from 1960 on, as
// many as its format statement names after the code (the first files had
// four, 1960 to 1990); entries read without a format statement have four.
constexpr int FIRST_DECADE = 1960, OLD_DECADES = 4;

int immigration_callback(const char *keyword, int phase, long) {
  if (phase != DB_KEYWORD) {
    *target.national_immigration = 0;
    return 1;
  }
  int decades = OLD_DECADES;
  if (strcmp(keyword, "format=") == 0) {
    int count;
    char kw[11][13];
    if (!CVrdformat(&count, kw) || count < 2) return 0;
    decades = count - 1;
  }
  int column = (data_year - FIRST_DECADE) / 10;
  if (column < 0 || column >= decades || (data_year - FIRST_DECADE) % 10 != 0) {
    CVerror(0, "No immigration figures for %d.\n", data_year);
    return 0;
  }
  // Entries of more or fewer columns than the format names would be read out
  // of line; the codes show it, as each must be a state's, once.
  bool seen[NUM_STATES] = {};
  for (int k = 0; k < NUM_STATES; k++) {
    int32_t code, v[10];
    if (!read_int(code)) return 0;
    for (int d = 0; d < decades; d++)
      if (!read_int(v[d])) return 0;
    int r = record_of(code);
    if (r == NO_RECORD || seen[r]) {
      CVerror(0, "Entry %d of immigration database does not hold a new state's code (%d).\n", k + 1, code);
      return 0;
    }
    seen[r] = true;
    target.states[r].net_immigration = hundreds_of(v[column]);
  }
  return 1;
}

}  // namespace

void load_states_map(void) {
  std::string path = datapath + statesmap;
  FILE *f = CVopenfile(path.c_str(), "rb");
  if (!f) CVerror(-1, "Unable to open states map.\n");
  long size = CVfilesize(f);
  try {
    map_buffer.assign(size > 8 ? (size - 8 + 1) / 2 : 1, 0);
  } catch (const std::bad_alloc &) {
    fclose(f);
    CVerror(-1, "Unable to allocate space for map.\n");
  }
  int ok = CVreadpicture(f, &states_map, map_buffer.data());
  fclose(f);
  if (!ok) CVerror(-1, "Unable to initialize map.\n");
}

void load_state_names(void) {
  load_database(datapath + statenames, "r", names_callback, "STATE_NAMES",
                "Unable to open state names file.\n", "Error while reading STATE_NAMES.\n");
}

namespace {

bool read_state_data(void) {
  int yy = decade_suffix();
  return load_database(format_path("%s%s%d", datapath.c_str(), statedata.c_str(), yy), "r",
                       state_data_callback, format_path("STATE_DATA%d", yy).c_str(),
                       format_path("Unable to open state data file for %d.\n", data_year),
                       "Error while reading STATE_DATA.\n");
}

bool read_growth_rates(void) {
  int yy = decade_suffix();
  return load_database(format_path("%s%d%s", datapath.c_str(), yy, stategrowthrate.c_str()), "r",
                       growth_callback, format_path("%dGrowthRates", yy).c_str(),
                       format_path("Unable to open state growth rate file for %d.\n", data_year),
                       "Error while reading state growth rates.\n");
}

bool read_migrations(void) {
  int yy = decade_suffix();
  int d = yy / 10;
  return load_database(format_path("%sST_MIG%d%d.DAT", datapath.c_str(), d - 1, d), "rb",
                       migration_callback, format_path("ST_MIG%d", yy).c_str(),
                       format_path("Unable to open migration database for year: %d\n", data_year),
                       format_path("Error while reading migrations for year: %d\n", data_year)) &&
         load_database(datapath + "IMMIG.DAT", "rb", immigration_callback, "STATE_IMM",
                       "Unable to open immigration database.\n", "Error while reading immigrations.\n");
}

}  // namespace

void load_state_data(void) { read_state_data(); }
void load_growth_rates(void) { read_growth_rates(); }
void load_migrations(void) { read_migrations(); }

std::string read_decade_into(DecadeSet &set, int year) {
  int32_t kept_year = data_year;
  data_year = year;
  target = {set.states, set.migration, &set.national_immigration};
  failure_code = 0;
  failed_file.clear();
  bool ok = read_state_data() && read_growth_rates() && read_migrations();
  target = {states, migration_table, &national_immigration};
  failure_code = -1;
  data_year = kept_year;
  return ok ? std::string() : failed_file;
}
