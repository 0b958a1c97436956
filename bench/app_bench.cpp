// The projection model and a decade load from the shipped data sets.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/test_files.h"
#include "app.h"

namespace {

// A working directory whose relocan.rcf points at the shipped data.
void enter_shipped_data() {
  static bool done = false;
  if (done) return;
  enter_shipped_program_dir("relocan-bench-");
  read_configuration_file();
  data_year = projection_year = 1980;
  load_state_names();
  done = true;
}

void BM_LoadDecade(benchmark::State &st) {
  enter_shipped_data();
  for (auto _ : st) {
    load_state_data();
    load_growth_rates();
    load_migrations();
    project_population(states, 0);
  }
}
BENCHMARK(BM_LoadDecade)->Unit(benchmark::kMicrosecond);

void BM_Project60YearsAndApportion(benchmark::State &st) {
  enter_shipped_data();
  load_state_data();
  load_growth_rates();
  load_migrations();
  for (auto _ : st) {
    project_population(states, 60);
    benchmark::DoNotOptimize(states[0].seats);
  }
}
BENCHMARK(BM_Project60YearsAndApportion)->Unit(benchmark::kMicrosecond);

// The apportionment alone, as the reference the projection is measured against.
void BM_ApportionOnly(benchmark::State &st) {
  enter_shipped_data();
  load_state_data();
  for (auto _ : st) {
    apportion_seats(states);
    benchmark::DoNotOptimize(states[0].seats);
  }
}
BENCHMARK(BM_ApportionOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
