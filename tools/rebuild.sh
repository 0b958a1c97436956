#!/usr/bin/env bash
# Rebuilds the states map, its preview and every data set from data/sources/,
# after installing the pinned packages into tools/node_modules.
# Usage: tools/rebuild.sh [OUTDIR [PREVIEW.png]]
#   (defaults: data/ and docs/map_preview.png beside this folder)
# Exits with 3 when the packages cannot be installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../data}
preview=${2:-$here/../docs/map_preview.png}
mkdir -p "$out" "$(dirname "$preview")"
if ! (cd "$here" && npm ci --no-audit --no-fund --loglevel=error); then
  echo "rebuild.sh: could not install the pinned packages (npm ci failed)" >&2
  exit 3
fi
node "$here/build_map.mjs" "$out" "$preview"
node "$here/build_datasets.mjs" "$out"
