#!/usr/bin/env bash
# Builds and runs every test: once with warnings as errors (and the
# benchmarks, built so that they keep building), once more with the address
# and undefined-behaviour sanitizers, without the tests labelled
# no_sanitizers, which have nothing for them to find.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
bash "$top/deps.sh" test
jobs=$(nproc)
build() {  # build DIR CMAKE-OPTIONS...
  cmake -S "$top" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELOCAN_WERROR=ON "${@:2}"
  cmake --build "$1" -j"$jobs"
}
check() {  # check DIR CTEST-OPTIONS...
  ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 300 "${@:2}"
}
build "$top/build-test" -DRELOCAN_BENCH=ON
check "$top/build-test"
build "$top/build-asan" -DRELOCAN_SANITIZE=ON -DRELOCAN_BENCH=OFF
check "$top/build-asan" -LE no_sanitizers
