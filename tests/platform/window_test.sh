#!/usr/bin/env bash
# The real window on a virtual X server: its inside is 640 x 480 and centred,
# a click, a drag out of the window and typed keys arrive as the right events,
# ticks flow without input, and the close box ends the program with status 0. Skips (77) where there is no Xvfb or xdotool.
# Usage: window_test.sh PROBE CLOSE-REQUEST [SCREENSHOT.png]
set -u
probe=$1 close_request=$2 shot=${3:-}
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool
fail() { echo "FAIL: $*"; echo "--- events:"; cat "$work/events" 2> /dev/null; exit 1; }

start_xvfb "$work"
"$probe" > "$work/events" 2> "$work/probe.err" &
child_pid=$!
wait_for_line() {  # wait_for_line LINE: until the probe has logged LINE
  for _ in $(seq 100); do grep -qx -- "$1" "$work/events" && return 0; sleep 0.05; done
  fail "no event \"$1\""
}
wait_for_line redraw
wait_for "window titled Relocan" find_window

# X, Y, WIDTH, HEIGHT of the window (without a window manager: its inside)
eval "$(xdotool getwindowgeometry --shell "$wid")"
width=$WIDTH height=$HEIGHT left=$X top=$Y
[ "$width x $height" = "640 x 480" ] || fail "inside is $width x $height"
# No window manager here, so no frame: centred means (1024-640)/2, (768-480)/2.
[ "$left,$top" = "192,144" ] || fail "window at $left,$top"

xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 100 50 click 1
wait_for_line "up 100 50"
grep -qx "down 100 50" "$work/events" || fail "no button down at 100 50"
# While the button is held, positions outside the window still arrive.
xdotool mousemove --window "$wid" 30 30 mousedown 1 mousemove --window "$wid" 700 -20 mouseup 1
wait_for_line "up 700 -20"
grep -qx "down 30 30" "$work/events" || fail "no button down at 30 30"
# Ticks keep coming without input.
for _ in $(seq 100); do grep -q '^ticks ' "$work/events" && break; sleep 0.05; done
grep -q '^ticks ' "$work/events" || fail "no ticks"
xdotool type --delay 30 "ab"
xdotool key --delay 30 Right Delete BackSpace Return Escape Tab ctrl+t
wait_for_line "key 20"
expected="key 97
key 98
key 29
key 8
key 8
key 13
key 27
key 9
key 20"
keys=$(grep '^key ' "$work/events")
[ "$keys" = "$expected" ] || fail "keys were: $keys"

[ -n "$shot" ] && import -window root "$shot"

"$close_request" "$wid" || fail "could not send the close request"
for _ in $(seq 100); do kill -0 "$child_pid" 2> /dev/null || break; sleep 0.05; done
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "close box gave status $status: $(cat "$work/probe.err")"

# A refused request still in flight while the window goes away (SDL sends its
# own wake-up messages to the window) must not change the exit status.
"$probe" --quit-after-failed-request > /dev/null 2> "$work/probe.err"
status=$?
[ "$status" = 0 ] || fail "quit with a refused request gave status $status: $(cat "$work/probe.err")"
echo "window test passed"
