#!/usr/bin/env bash
# A session with the real program on a virtual X server, driven by xdotool:
# log in, load 1960 from the Decade menu, open and cancel Quit, then quit.
# The activity log must hold exactly those entries and the program must end
# with status 0; the screen after the login must equal the headless golden
# image. Skips (77) where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_session.sh RELOCAN DATA-DIR GOLDEN.png [SCREENSHOT.png]
set -u
relocan=$1 data=$2 golden=$3 shot=${4:-}
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool import compare
fail() {
  echo "FAIL: $*"
  echo "--- output.log:"; cat "$work/run/output.log" 2> /dev/null
  echo "--- error.log:"; cat "$work/run/error.log" 2> /dev/null
  exit 1
}

start_xvfb "$work"

# The shipped configuration, reading everything through a link to the data
# folder (its values are single words of at most 80 characters).
mkdir "$work/run"
cd "$work/run" || fail "no working directory"
ln -s "$data" data
{ cat "$data/relocan.rcf"; echo; echo "datapath= data/"; echo "interfacefile= data/relocan.ui"; } > relocan.rcf
cp "$data/version.txt" .

"$relocan" > "$work/stdout" 2>&1 &
child_pid=$!
wid=$(xdotool search --sync --name '^Relocan$' | head -n1)
[ -n "$wid" ] || fail "no window titled Relocan"
xdotool windowfocus --sync "$wid"
sleep 0.5

click() {  # click X Y: a left click at window coordinates
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}

xdotool type --delay 40 "Ada"
xdotool key Return
sleep 0.5
grep -qx "User is: Ada" output.log || fail "no login entry"

# California, the point the golden image was drawn with.
xdotool mousemove --window "$wid" 75 166
sleep 0.5
import -window "$wid" "$work/screen.png"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"
convert "$golden" -type TrueColor "$work/golden.png"
differ=$(compare -metric AE "$work/screen.png" "$work/golden.png" null: 2>&1)
[ "$differ" = 0 ] || fail "$differ pixels differ from the headless screen"

click 164 12   # Decade
click 174 33   # 1960 census
click 34 12    # File
click 44 63    # Quit
click 366 261  # Cancel
kill -0 "$child_pid" 2> /dev/null || fail "Cancel ended the program"
click 34 12
click 44 63
click 270 261  # Quit

for _ in $(seq 100); do kill -0 "$child_pid" 2> /dev/null || break; sleep 0.05; done
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stdout")"
expected='User is: Ada\nUser is reading 1960 data.\nUser Ada exiting.\n\n\n'
[ "$(cat output.log)" = "$(printf "$expected")" ] || fail "output.log differs"
cmp -s output.log <(printf "$expected") || fail "output.log differs in its line ends"
echo "window session passed"
