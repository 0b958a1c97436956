#!/usr/bin/env bash
# Installs the Debian packages Relocan needs to build, run and test, when they
# are missing. Usage: deps.sh run|test|web|fuzz
#   run   the desktop program
#   test  everything test.sh builds and runs; the browser version's packages
#         (emscripten, chromium) and npm (for the data rebuild check) are
#         wanted, not needed: where they cannot be installed the tests that
#         use them report themselves skipped
#   web   the browser version and the server of web/serve.sh
#   fuzz  the fuzz targets of tools/fuzz_all.sh: clang and its libFuzzer
#         and sanitizer libraries
set -euo pipefail
mode=${1:-run}
need=(cmake g++ pkg-config libsdl2-dev libx11-dev libxext-dev libfreetype-dev libfontconfig-dev zlib1g-dev xfonts-75dpi fontconfig)
want=()
case $mode in
  test)
    need+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick nodejs
           libgif-dev ghostscript dpkg-dev file desktop-file-utils appstream groff-base)
    want+=(emscripten chromium)
    ;;
  web) need=(cmake make emscripten nodejs) ;;
  fuzz) need+=(clang) ;;
esac
# Some nodejs packages bring npm with them, Debian's does not.
if [ "$mode" = test ] && ! command -v npm >/dev/null 2>&1; then want+=(npm); fi
missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
install() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}
mapfile -t needed < <(missing "${need[@]}")
mapfile -t wanted < <(missing "${want[@]}")
if [ "$(id -u)" -ne 0 ]; then
  if [ ${#needed[@]} -gt 0 ]; then
    echo "Relocan needs these packages. Install them with:" >&2
    echo "  sudo apt-get install ${needed[*]}" >&2
    exit 1
  fi
  if [ ${#wanted[@]} -gt 0 ]; then
    echo "Some tests will be skipped (the browser version's, the data rebuild check); for them install:" >&2
    echo "  sudo apt-get install ${wanted[*]}" >&2
  fi
elif [ $((${#needed[@]} + ${#wanted[@]})) -gt 0 ]; then
  apt-get update -qq
  [ ${#needed[@]} -eq 0 ] || install "${needed[@]}"
  [ ${#wanted[@]} -eq 0 ] || install "${wanted[@]}" ||
    echo "deps.sh: ${wanted[*]} could not be installed; the tests that need them will be skipped" >&2
fi
# libFuzzer comes in a package named for clang's version, which Debian's
# clang only recommends.
if [ "$mode" = fuzz ]; then
  runtime=$(clang -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
  if [ ! -f "$runtime" ]; then
    rt=libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev
    if [ "$(id -u)" -ne 0 ]; then
      echo "Fuzzing needs libFuzzer. Install it with:" >&2
      echo "  sudo apt-get install $rt" >&2
      exit 1
    fi
    install "$rt"
  fi
fi
