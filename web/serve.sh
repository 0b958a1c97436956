#!/usr/bin/env bash
# Builds the browser version and serves it on this machine, at the address it
# prints (port 8080, or PORT). Control-C stops the server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/deps.sh" web
bash "$top/web/build.sh" "$top/build-web"
exec node "$top/web/serve.mjs" "$top/build-web/site" "${PORT:-8080}"
