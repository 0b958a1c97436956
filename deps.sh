#!/usr/bin/env bash
# Installs the Debian packages Relocan needs to build, run and test, when they
# are missing. Usage: deps.sh run|test
set -euo pipefail
need=(cmake g++ pkg-config libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev xfonts-75dpi fontconfig)
if [ "${1:-run}" = test ]; then
  need+=(googletest libgtest-dev libbenchmark-dev zlib1g-dev xvfb xauth xdotool imagemagick nodejs
         libgif-dev ghostscript)
fi
missing=()
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
  else
    echo "Relocan needs these packages. Install them with:" >&2
    echo "  sudo apt-get install $*" >&2
    exit 1
  fi
}
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some nodejs packages bring npm with them, Debian's does not. Only the data
# rebuild check needs it, and it reports itself skipped without it: root
# installs it with the rest, anyone else is told how and goes on.
if [ "${1:-run}" = test ] && ! command -v npm >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    missing+=(npm)
  else
    echo "Without npm the data rebuild check is skipped; to run it: sudo apt-get install npm" >&2
  fi
fi
[ ${#missing[@]} -eq 0 ] || as_root "${missing[@]}"
