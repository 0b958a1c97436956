#!/usr/bin/env bash
# Runs one case of web_test.mjs; skipped (77) where the browser version could
# not be built or node or chromium is missing.
# Usage: web_test.sh SITE-DIR GOLDEN-DIR CASE [ACTUAL.png]
set -u
site=$1
command -v node > /dev/null || { echo "skipped: node is not installed"; exit 77; }
[ -f "$site/relocan.wasm" ] || { echo "skipped: no browser version in $site (is emscripten installed?)"; exit 77; }
# Chromium's sound client keeps its files under XDG_RUNTIME_DIR, or in the
# system's temporary folder without one: it gets a folder of the test's own.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime node "$(dirname "$0")/web_test.mjs" "$@"
