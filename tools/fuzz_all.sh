#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs them side by side, one process each, for the given
# number of seconds: the interface file, the tagged data files and
# relocan.rcf, the states map, and help pages with the version file.
# Usage: tools/fuzz_all.sh [seconds] [target ...]   (default 600, all four)
# The build goes to build-fuzz/, each target's growing corpus to
# build-fuzz/corpus/<target>/, its log to build-fuzz/<target>.log and any
# input that fails to build-fuzz/artifacts/. Exits 1 if any target failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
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

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRELOCAN_FUZZ=ON -DRELOCAN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target "${targets[@]}" -j4
mkdir -p "$build/artifacts"

declare -A pids
for t in "${targets[@]}"; do
  dir=$(folder_of "$t")
  mkdir -p "$build/corpus/$t"
  # stdout is closed (-close_fd_mask=1): every fatal input repeats its
  # message there. Leaks are looked for after every input that allocates.
  "$build/tests/$dir/$t" -max_total_time="$seconds" -timeout=10 -detect_leaks=1 \
    -close_fd_mask=1 -dict="$top/tools/$t.dict" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" \
    "$build/corpus/$t" "$top/tests/$dir/${t}_corpus" >"$build/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    echo "== $t: clean"
  else
    echo "== $t: FAILED (see $build/$t.log)"
    failed=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs|^stat::' "$build/$t.log" || true
done
exit $failed
