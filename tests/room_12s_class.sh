#!/usr/bin/env bash
# A copy of the checkout in "Room 12's class", as a teacher might keep it,
# configures and builds there with warnings as errors: the programs, the
# files installed beside them (their commands carry the folder's name) and,
# where emscripten is installed, the browser version.
# Usage: room_12s_class.sh SOURCE-DIR
set -eu
source=${1:?usage: room_12s_class.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
room="$work/Room 12's class"
mkdir -p "$room/relocan"
# What the checkout holds, not what was built in it.
if git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
  git -C "$source" ls-files -z -c -o --exclude-standard |
    tar -C "$source" --null -T - -cf - | tar -C "$room/relocan" -xf -
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$room/relocan" -xf -
fi
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
targets=(relocan relocan-report desktop_files app_program_test)
command -v emcmake > /dev/null && targets+=(web_site)
cmake -S "$room/relocan" -B "$room/build" -DRELOCAN_WERROR=ON -DRELOCAN_BENCH=OFF > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; echo "FAIL: configuring in $room"; exit 1; }
cmake --build "$room/build" -j"$jobs" --target "${targets[@]}" > "$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; echo "FAIL: building in $room"; exit 1; }
for f in app/relocan app/relocan-report packaging/relocan-48.png packaging/relocan.6.gz; do
  [ -s "$room/build/$f" ] || { echo "FAIL: $f was not made in $room"; exit 1; }
done
if command -v emcmake > /dev/null; then
  [ -s "$room/build/web/site/relocan.wasm" ] || { echo "FAIL: no browser version in $room"; exit 1; }
fi
echo "built ${targets[*]} in $room"
