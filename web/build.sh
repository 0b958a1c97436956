#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into BUILD-DIR/site
# (default: build-web/site), ready to be served as static files.
# Usage: web/build.sh [BUILD-DIR] [cmake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-web}
shift || true
# Debian's emscripten needs Debian's own Node modules (acorn), which a Node
# installed from elsewhere does not look in.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$out"
emcmake cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel "$@" > "$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
# Its own jobs, also when a make of the desktop build runs this.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build "$out" -j"$(nproc)"
