#!/usr/bin/env bash
# The test programs that run with the shipped data, on a checkout reached
# through a path of more than 80 characters holding spaces and an apostrophe,
# and with their temporary directories under another path with a space: every
# test of each program, each in a process of its own as ctest runs them, must
# pass there.
# The programs find the checkout through RELOCAN_SOURCE_DIR.
# Usage: relocated_checkout.sh SOURCE-DIR TEST-PROGRAM...
set -u
source=${1:?usage: relocated_checkout.sh SOURCE-DIR TEST-PROGRAM...}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deep="$work/Room 12's class/a folder named at such length that its path alone runs past eighty characters/and one more"
mkdir -p "$deep" "$work/temporary files"
ln -s "$source" "$deep/relocan checkout"
export RELOCAN_SOURCE_DIR="$deep/relocan checkout"
export TMPDIR="$work/temporary files"
[ "${#RELOCAN_SOURCE_DIR}" -gt 80 ] || { echo "FAIL: the path is only ${#RELOCAN_SOURCE_DIR} characters"; exit 1; }

# Every test of a program, one a line, as --gtest_filter takes it.
tests_of() {
  "$1" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
}

ran=0 failed=0
for program in "$@"; do
  names=$(tests_of "$program") || { echo "FAIL: $program lists no tests"; exit 1; }
  for t in $names; do
    ran=$((ran + 1))
    if ! "$program" --gtest_filter="$t" > "$work/out" 2>&1; then
      failed=$((failed + 1))
      echo "FAILED: $(basename "$program") $t"
      tail -n 20 "$work/out"
    fi
  done
done
[ "$ran" -gt 0 ] || { echo "FAIL: no tests ran"; exit 1; }
leftover=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 | wc -l)
[ "$leftover" -eq 0 ] || { echo "FAIL: $leftover temporary entries left behind"; exit 1; }
[ "$failed" -eq 0 ] || { echo "FAIL: $failed of $ran tests failed from $RELOCAN_SOURCE_DIR"; exit 1; }
echo "$ran tests passed from $RELOCAN_SOURCE_DIR"
