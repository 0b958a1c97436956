// relocan-report: one decade's populations, projection and seats as CSV, for
// teachers preparing a lesson. Reads relocan.rcf in the current directory and
// the data sets it names, with the program's own loaders and model; for a
// census year after the decade, also what that census recorded (CENSUS.DAT).
#include <cstdlib>
#include <cstring>
#include <string>

#include "app.h"
#include "report.h"

namespace {

bool parse_int(const char *s, int *out) {
  if (!s || !*s) return false;
  char *end;
  long v = strtol(s, &end, 10);
  if (*end || v < -100000 || v > 100000) return false;
  *out = static_cast<int>(v);
  return true;
}

int usage(const char *msg) {
  fprintf(stderr, "relocan-report: %s\n", msg);
  fprintf(stderr, "usage: relocan-report [--decade 1960|1970|1980|1990|2000|2010|2020] [--year YEAR]\n"
                  "       relocan-report --journal FILE...\n");
  return 2;
}

}  // namespace

bool report_reads_journals(int argc, char **argv) { return argc > 1 && strcmp(argv[1], "--journal") == 0; }

int report_main(int argc, char **argv, FILE *out) {
  if (report_reads_journals(argc, argv)) {
    if (argc < 3) return usage("--journal takes one or more journal files");
    return journal_report(argc - 2, argv + 2, out);
  }
  int decade = 0, year = 0;
  bool have_decade = false, have_year = false;
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    const char *v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (strcmp(a, "--decade") == 0) {
      if (!parse_int(v, &decade) || decade < 1960 || decade > 2020 || decade % 10)
        return usage("--decade takes 1960, 1970, 1980, 1990, 2000, 2010 or 2020");
      have_decade = true;
      i++;
    } else if (strcmp(a, "--year") == 0) {
      if (!parse_int(v, &year)) return usage("--year takes a year");
      have_year = true;
      i++;
    } else if (strcmp(a, "--journal") == 0) {
      return usage("--journal comes first, followed only by journal files");
    } else {
      return usage("unknown option");
    }
  }

  read_configuration_file();
  data_year = have_decade ? decade : defaultyear;
  projection_year = have_year ? year : data_year;
  load_state_names();
  load_state_data();
  load_growth_rates();
  load_migrations();
  project_population(states, projection_year - data_year);

  // A census after the loaded decade can be set beside the projection.
  bool compare = projection_year > data_year && is_census_year(projection_year);
  CensusRecord census[NUM_STATES] = {};
  if (compare) load_census_records(projection_year, census);

  fprintf(out, "fips,state,population,projected,seats%s\n",
          compare ? ",census_population,census_seats" : "");
  int differing = 0, seats_off = 0;
  for (int k = 0; k < NUM_STATES; k++) {
    const StateRecord &s = states[k];
    fprintf(out, "%d,%s,%lld,%lld,%d", s.index, csv_field(s.name).c_str(),
            static_cast<long long>(s.base_pop) * 10, static_cast<long long>(s.cur_pop) * 10,
            s.seats);
    if (compare) {
      fprintf(out, ",%d,%d", census[k].pop, census[k].seats);
      int off = s.seats > census[k].seats ? s.seats - census[k].seats : census[k].seats - s.seats;
      differing += off != 0;
      seats_off += off;
    }
    fprintf(out, "\n");
  }
  if (compare)
    fprintf(stderr, "relocan-report: %d states' projected seats differ from the %d census, by %d seats in all\n",
            differing, projection_year, seats_off);
  fflush(out);
  return ferror(out) ? 1 : 0;
}
