#!/usr/bin/env bash
# The Debian package as a school gets it: cpack builds it from this build,
# its dependencies name the libraries and the fonts, its desktop entry and
# AppStream metadata validate, and unpacked (dpkg -x) under a long path with
# spaces it runs under Xvfb for a user with a fresh home: the window appears,
# output.log appears in that user's own folder, a session is logged there, a
# class folder with its own relocan.rcf still wins, and relocan-report works.
# Skips (77) where a tool is missing.
# Usage: package_test.sh BUILD-DIR
set -u
build=$1
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli identify
fail() {
  echo "FAIL: $*"
  for f in "$userdir/output.log" "$userdir/error.log" "$work/stdout"; do
    [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }
  done
  exit 1
}
userdir=
has() { grep -qx -- "$2" "$1" 2> /dev/null; }
# A function, so that every try looks again.
window_shown() { [ -n "$(xdotool search --name '^Relocan$' 2> /dev/null)" ]; }

# --- Build and look at the package ------------------------------------------
cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/relocan_*.deb 2> /dev/null | head -n1)
[ -n "$deb" ] || fail "no package was made: $(cat "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for d in xfonts-75dpi fontconfig libsdl2-2.0-0 libfreetype6 libfontconfig1 libx11-6 libxext6 libc6; do
  [[ ", $depends," == *", $d"[\ ,]* ]] || fail "Depends lacks $d: $depends"
done

root="$work/unpacked for the class/a folder whose name makes the install path longer than eighty characters"
mkdir -p "$root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
share="$root/usr/share"
[ ${#share} -gt 80 ] || fail "the test's install path is too short to mean anything"
for f in usr/bin/relocan usr/bin/relocan-report usr/share/relocan/relocan.ui usr/share/relocan/relocan.rcf \
  usr/share/relocan/STATES.MAP usr/share/relocan/version.txt usr/share/man/man6/relocan.6.gz \
  usr/share/man/man1/relocan-report.1.gz; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
for s in 48 128 256; do
  size=$(identify -format '%wx%h' "$share/icons/hicolor/${s}x$s/apps/relocan.png" 2> /dev/null)
  [ "$size" = "${s}x$s" ] || fail "icon ${s}x$s is '$size'"
done
desktop=$(ls "$share"/applications/*.desktop | head -n1)
metainfo=$(ls "$share"/metainfo/*.metainfo.xml | head -n1)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$metainfo" > "$work/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$work/appstream.log")"
grep -qx 'Icon=relocan' "$desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
  fail "the metadata does not launch $(basename "$desktop")"
if command -v groff > /dev/null; then
  for page in "$share"/man/man*/*.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
  done
fi

# --- Run it as a new user ----------------------------------------------------
start_xvfb "$work"
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$work/anywhere"
userdir="$HOME/.local/share/relocan"
cd "$work/anywhere" || fail "no directory"
"$root/usr/bin/relocan" > "$work/stdout" 2>&1 &
child_pid=$!
wait_for "window titled Relocan" find_window
until_ok 20 test -f "$userdir/output.log" || fail "no output.log in $userdir"
[ "$(readlink "$userdir/data")" = "$share/relocan" ] || fail "data leads to $(readlink "$userdir/data")"
[ "$(wc -l < "$userdir/error.log")" = 1 ] || fail "error.log holds more than its banner"
xdotool windowfocus --sync "$wid"
xdotool type --delay 20 "Ada"
xdotool key Return
until_ok 10 has "$userdir/output.log" "User is: Ada" || fail "no login entry"
xdotool mousemove --window "$wid" 34 12 click 1    # File
xdotool mousemove --window "$wid" 44 63 click 1    # Quit...
xdotool mousemove --window "$wid" 270 261 click 1  # Quit
until_ok 10 has "$userdir/output.log" "User Ada exiting." || fail "no exit entry"
until_ok 10 eval '! kill -0 "$child_pid" 2> /dev/null' || fail "Quit did not end the program"
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "exit status $status"
[ -z "$(ls "$work/anywhere")" ] || fail "the program wrote into the directory it was started in"
session=$(cat "$userdir/output.log")

# A class folder with its own relocan.rcf wins over the user's folder.
mkdir "$work/class" && cd "$work/class" || fail "no class folder"
ln -s "$share/relocan" data
ln -s data/version.txt version.txt
{ cat data/relocan.rcf; echo; echo "datapath= data/"; echo "interfacefile= data/relocan.ui"; echo "getname= false"; } > relocan.rcf
"$root/usr/bin/relocan" > "$work/stdout" 2>&1 &
child_pid=$!
until_ok 20 test -f "$work/class/output.log" || fail "no output.log in the class folder"
until_ok 20 window_shown || fail "no window in the class folder"
kill "$child_pid"
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "the window system's quit request gave status $status"
[ "$(cat "$userdir/output.log")" = "$session" ] || fail "the class run wrote into the user's folder"

# The report tool finds the installed data the same way.
cd "$work/anywhere" || fail "no directory"
"$root/usr/bin/relocan-report" --decade 1960 > "$work/report.csv" 2> "$work/report.err" ||
  fail "relocan-report: $(cat "$work/report.err")"
[ "$(head -n1 "$work/report.csv")" = "fips,state,population,projected,seats" ] || fail "no report header"
[ "$(wc -l < "$work/report.csv")" = 52 ] || fail "the report has $(wc -l < "$work/report.csv") lines"
echo "package test passed"
