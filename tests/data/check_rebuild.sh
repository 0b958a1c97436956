#!/usr/bin/env bash
# Rebuilds the map and the data sets from a copy of tools/ and data/sources/
# in a temporary directory and compares every generated file, byte for byte,
# with the committed one. Exits 77 (skipped) when the pinned packages cannot
# be installed because node, npm or the registry is not there.
set -euo pipefail
top=${1:?usage: check_rebuild.sh SOURCE_DIR}
skip() { echo "SKIPPED: $*"; exit 77; }
command -v node >/dev/null || skip "node is not installed"
command -v npm >/dev/null || skip "npm is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/data" "$work/out"
cp "$top"/tools/*.mjs "$top"/tools/package.json "$top"/tools/package-lock.json "$top"/tools/rebuild.sh "$work/tools/"
cp -r "$top/data/sources" "$work/data/"

set +e
bash "$work/tools/rebuild.sh" "$work/out" "$work/out/map_preview.png"
rc=$?
set -e
if [ $rc -eq 3 ]; then
  (cd "$work/tools" && timeout 60 npm ping >/dev/null 2>&1) ||
    skip "the pinned npm packages could not be installed (registry not reachable)"
  echo "FAILED: npm ci failed although the registry answers"
  exit 1
fi
[ $rc -eq 0 ] || { echo "FAILED: rebuild.sh exited with $rc"; exit 1; }

expected="STATES.MAP STNAMES.DAT STDATA60 STDATA70 STDATA80 STDATA90 STDATA100 STDATA110 STDATA120
  60GROWTH.DAT 70GROWTH.DAT 80GROWTH.DAT 90GROWTH.DAT 100GROWTH.DAT 110GROWTH.DAT 120GROWTH.DAT
  ST_MIG56.DAT ST_MIG67.DAT ST_MIG78.DAT ST_MIG89.DAT ST_MIG910.DAT ST_MIG1011.DAT ST_MIG1112.DAT
  IMMIG.DAT CENSUS.DAT"
bad=0
for f in $expected; do
  [ -f "$work/out/$f" ] || { echo "not generated: $f"; bad=1; }
done
for f in "$work"/out/*; do
  name=$(basename "$f")
  if [ "$name" = map_preview.png ]; then committed="$top/docs/map_preview.png"; else committed="$top/data/$name"; fi
  cmp "$f" "$committed" || { echo "differs from the committed file: $name"; bad=1; }
done
[ $bad -eq 0 ] || { echo "FAILED: run tools/rebuild.sh and commit its output"; exit 1; }
echo "every generated file matches the committed one"
