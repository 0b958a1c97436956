#!/usr/bin/env bash
# Builds and runs every test: once with warnings as errors, once more with the
# address and undefined-behaviour sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
bash "$top/deps.sh" test
jobs=$(nproc)
run_build() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELOCAN_WERROR=ON -DRELOCAN_BENCH=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
}
run_build "$top/build-test"
run_build "$top/build-asan" -DRELOCAN_SANITIZE=ON
