// ratios.h — the yardsticks the benchmarks' figures are read against, and a
// report that gives each figure as a multiple of its yardstick measured in
// the same run: a copy of the whole surface, a plain write of as many bytes,
// SDL's own update of the same window.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One memcpy of a 640 x 480 surface of bytes.
inline void BM_SurfaceCopy(benchmark::State &st) {
  static uint8_t from[640 * 480], to[640 * 480];
  for (auto _ : st) {
    benchmark::DoNotOptimize(from);
    std::memcpy(to, from, sizeof to);
    benchmark::ClobberMemory();
  }
}

// A new file of n bytes written in one piece, closed and removed again: what
// a capture of that size costs the system at the least.
inline bool plain_write(const char *path, const std::string &bytes) {
  FILE *f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::remove(path);
  return ok;
}

struct Ratio {
  const char *figure;     // benchmark name
  const char *yardstick;  // benchmark name
  double goal;            // at most this many times the yardstick; 0: none
};

// The console table, then every ratio whose two figures were measured. With
// repetitions the median stands for a benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), ratios_(std::move(ratios)) {}
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs)
      if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
        seconds_[r.run_name.function_name] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    bool heading = false;
    for (const Ratio &q : ratios_) {
      auto a = seconds_.find(q.figure), b = seconds_.find(q.yardstick);
      if (a == seconds_.end() || b == seconds_.end()) continue;
      if (!heading) std::printf("\nIn this run:\n");
      heading = true;
      double ratio = a->second / b->second;
      std::printf("  %-28s %10.1f us = %6.2f x %-26s", q.figure, a->second * 1e6, ratio, q.yardstick);
      if (q.goal > 0) std::printf(" (goal <= %g: %s)", q.goal, ratio <= q.goal ? "met" : "NOT MET");
      std::printf("\n");
    }
  }

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> seconds_;
};

// A benchmark program's main with the ratios after its table.
inline int run_with_ratios(int argc, char **argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter report(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
