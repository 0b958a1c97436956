#!/usr/bin/env bash
# Plays a long random session on the shipped data under the address and
# undefined-behaviour sanitizers, and reports its figures: the events
# played, the wall time and the peak memory.
# Usage: tools/random_session.sh [events] [seed]   (default 1000000, 12)
# The build goes to build-random/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
events=${1:-1000000}
seed=${2:-12}
build="$top/build-random"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELOCAN_WERROR=ON \
  -DRELOCAN_SANITIZE=ON >/dev/null
cmake --build "$build" --target e2e_random_session_test -j"$(nproc)" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
RELOCAN_RANDOM_EVENTS=$events RELOCAN_RANDOM_SEED=$seed /usr/bin/time -v \
  "$build/tests/e2e/e2e_random_session_test" --gtest_filter=RandomSession.* \
  --gtest_brief=1 >"$log" 2>&1 || status=$?
[ $status -eq 0 ] || cat "$log"
grep -E 'random session:|Elapsed \(wall clock\)|Maximum resident set size' "$log"
exit $status
