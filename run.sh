#!/usr/bin/env bash
# Builds Relocan and starts it with the shipped data.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
bash "$top/deps.sh" run
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRELOCAN_TESTS=OFF >/dev/null
cmake --build "$top/build" --target relocan relocan-report -j"$(nproc)"
cd "$top/data"
exec "$top/build/app/relocan"
