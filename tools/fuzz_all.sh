#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs them side by side for the given number of seconds:
# the interface file, the tagged data files and relocan.rcf, the states map,
# and help pages with the version file.
# Usage: tools/fuzz_all.sh [--jobs N] [--runs N] [--merge] [seconds] [target ...]
#   seconds   how long each process may run (default 600); all four targets
#             when none is named
#   --jobs N  processes per target (default 1), sharing the target's corpus
#   --runs N  stop each target after about N runs in all (default: no limit)
#   --merge   after a clean run, add to the committed corpus,
#             tests/<folder>/<target>_corpus, which the test run replays, the
#             fewest grown inputs that reach what it does not (-merge=1)
# The build goes to build-fuzz/, each target's growing corpus to
# build-fuzz/corpus/<target>/, the logs to build-fuzz/<target>.<k>.log and
# any input that fails to build-fuzz/artifacts/. Exits 1 if any target failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=1 runs=0 merge=0
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --merge) merge=1; shift ;;
    *) break ;;
  esac
done
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_interface fuzz_datasets fuzz_map fuzz_help)
build="$top/build-fuzz"

folder_of() {
  case $1 in
    fuzz_interface | fuzz_help) echo language ;;
    fuzz_datasets | fuzz_map) echo app ;;
    *) echo "unknown fuzz target $1" >&2; exit 2 ;;
  esac
}
for t in "${targets[@]}"; do folder_of "$t" >/dev/null; done

bash "$top/deps.sh" fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRELOCAN_FUZZ=ON -DRELOCAN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target "${targets[@]}" -j4
mkdir -p "$build/artifacts"
# Every input is written to a file in the target's own directory first; in
# memory that costs far less than on a disk, where it can take more time
# than the input itself.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

each=0
[ "$runs" -gt 0 ] && each=$(((runs + jobs - 1) / jobs))
declare -A pids
for t in "${targets[@]}"; do
  dir=$(folder_of "$t")
  mkdir -p "$build/corpus/$t"
  for ((k = 0; k < jobs; k++)); do
    # stdout is closed (-close_fd_mask=1): every fatal input repeats its
    # message there. Leaks are looked for after every input that allocates.
    # The processes of a target take up each other's finds as they go.
    "$build/tests/$dir/$t" -max_total_time="$seconds" -runs="$((each > 0 ? each : -1))" \
      -timeout=10 -detect_leaks=1 -close_fd_mask=1 -dict="$top/tools/$t.dict" \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
      "$build/corpus/$t" "$top/tests/$dir/${t}_corpus" >"$build/$t.$k.log" 2>&1 &
    pids[$t.$k]=$!
  done
done

failed=0
for t in "${targets[@]}"; do
  clean=1
  for ((k = 0; k < jobs; k++)); do wait "${pids[$t.$k]}" || clean=0; done
  total=$(cat "$build/$t".*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ s += $1 } END { print s + 0 }')
  if [ $clean = 1 ]; then
    echo "== $t: clean, $total runs"
  else
    echo "== $t: FAILED (see $build/$t.*.log)"
    failed=1
  fi
  grep -h -E '^#[0-9]+[[:space:]]+DONE|^stat::average_exec_per_sec' "$build/$t".*.log || true
  if [ $clean = 1 ] && [ $merge = 1 ]; then
    dir=$(folder_of "$t")
    committed="$top/tests/$dir/${t}_corpus"
    # The committed inputs stay; of the grown ones only those that reach
    # something the folder does not yet reach are added.
    "$build/tests/$dir/$t" -merge=1 -close_fd_mask=1 -timeout=10 "$committed" \
      "$build/corpus/$t" >"$build/$t.merge.log" 2>&1
    # Coverage of the minimised corpus, as libFuzzer counts it on loading.
    cov=$("$build/tests/$dir/$t" -runs=0 -close_fd_mask=1 "$committed" 2>&1 | grep -m1 INITED || true)
    echo "   merged: $(ls "$committed" | wc -l) inputs in $committed; $cov"
  fi
done
exit $failed
