// Fuzz target: arbitrary bytes as one of the files the tagged data file
// reader loads. The first byte picks the file and the decade; the rest is
// the file. The other files of the decade are the shipped ones, so a damaged
// file is met in the middle of a real load. A fatal error is a normal end.
#include <cstring>
#include <string>

#include "app.h"
#include "fuzz_support.h"

namespace {

enum Loader { NAMES, STATE_DATA, GROWTH, MIGRATION, IMMIGRATION, CONFIGURATION, LOADERS };
const int decades[4] = {1960, 1970, 1980, 1990};

struct Snapshot {
  StateRecord states[NUM_STATES];
  MigrationTable migration;
  int32_t state_of_code[NUM_CODES];
};
Snapshot shipped;  // names and the 1980 decade as the program starts

std::string file_of(Loader loader, int year) {
  int yy = year - 1900, d = yy / 10;
  switch (loader) {
    case NAMES: return "STNAMES.DAT";
    case STATE_DATA: return "STDATA" + std::to_string(yy);
    case GROWTH: return std::to_string(yy) + "GROWTH.DAT";
    case MIGRATION: return "ST_MIG" + std::to_string(d - 1) + std::to_string(d) + ".DAT";
    case IMMIGRATION: return "IMMIG.DAT";
    default: return "relocan.rcf";
  }
}

void use_shipped_settings(void) {
  reset_configuration();
  datapath = fuzz_workdir() + "/";
  statenames = "STNAMES.DAT";
  statedata = "STDATA";
  stategrowthrate = "GROWTH.DAT";
}

std::string originals[LOADERS][4];

void restore_records(void) {
  std::memcpy(states, shipped.states, sizeof states);
  std::memcpy(migration_table, shipped.migration, sizeof migration_table);
  std::memcpy(state_of_code, shipped.state_of_code, sizeof state_of_code);
}

// What the program does with the file: the loader, and after a decade's
// files the projection the student can ask for next.
void load(Loader loader) {
  switch (loader) {
    case NAMES: load_state_names(); break;
    case STATE_DATA: load_state_data(); break;
    case GROWTH: load_growth_rates(); break;
    case MIGRATION:
    case IMMIGRATION: load_migrations(); break;
    default: read_configuration_file(); return;
  }
  project_population(states, 0);
  project_population(states, 30);
}

}  // namespace

void fuzz_setup(void) {
  for (int l = 0; l < LOADERS; l++)
    for (int k = 0; k < 4; k++) {
      std::string name = file_of(Loader(l), decades[k]);
      originals[l][k] = fuzz_read_file(RELOCAN_DATA_DIR "/" + name);
      fuzz_write_file(name, reinterpret_cast<const uint8_t *>(originals[l][k].data()),
                      originals[l][k].size());
    }
  use_shipped_settings();
  data_year = 1980;
  load_state_names();
  load_decade();
  std::memcpy(shipped.states, states, sizeof states);
  std::memcpy(shipped.migration, migration_table, sizeof migration_table);
  std::memcpy(shipped.state_of_code, state_of_code, sizeof state_of_code);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  Loader loader = Loader(data[0] % LOADERS);
  int decade = (data[0] / LOADERS) % 4;
  std::string name = file_of(loader, decades[decade]);
  fuzz_write_file(name, data + 1, size - 1);
  restore_records();
  use_shipped_settings();
  data_year = projection_year = decades[decade];
  try {
    load(loader);
  } catch (const FuzzFatal &) {
  }
  const std::string &original = originals[loader][decade];
  fuzz_write_file(name, reinterpret_cast<const uint8_t *>(original.data()), original.size());
  return 0;
}
