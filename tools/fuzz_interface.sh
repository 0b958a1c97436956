#!/usr/bin/env bash
# Builds the interface file fuzz target (clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs it.
# Usage: tools/fuzz_interface.sh [seconds]   (default 600)
# The build goes to build-fuzz/ and the growing corpus to build-fuzz/corpus/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRELOCAN_FUZZ=ON -DRELOCAN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target fuzz_interface -j2
mkdir -p "$build/corpus"
# stdout is closed (-close_fd_mask=1): every fatal input repeats its message there.
"$build/tests/language/fuzz_interface" -max_total_time="$seconds" -timeout=10 \
  -close_fd_mask=1 -dict="$top/tools/fuzz_interface.dict" -print_final_stats=1 \
  "$build/corpus" "$top/tests/language/fuzz_corpus"
