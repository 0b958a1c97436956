#!/usr/bin/env bash
# The real window sleeps while nothing can change and must start ticking
# again as soon as something can: after the login, with the program idle, the
# national immigration button is pressed and held with no further input, and
# its auto-repeat must change the figure again and again (only ticks drive
# it). Skips (77) where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_idle.sh RELOCAN DATA-DIR
set -u
relocan=$1 data=$2
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool import

start_xvfb "$work"
start_program "$work/run"
xdotool type --delay 20 "Ada"
xdotool key Return
until_ok 10 grep -qx "User is: Ada" output.log || fail "no login entry"

# The figure of national immigration: its field in the "national_imm" window.
figure() { import -window "$wid" -crop 100x18+458+398 +repage rgb:- 2> /dev/null | md5sum; }
shown=$(figure)
changes=0
# Three changes: the first could still be the screen being drawn after the
# login; the repeats come 1, 1.5 and 2 s after the press.
changed() {  # changed: the figure has changed three times
  local now
  now=$(figure)
  if [ "$now" != "$shown" ]; then
    shown=$now
    changes=$((changes + 1))
  fi
  [ "$changes" -ge 3 ]
}
xdotool mousemove --window "$wid" 615 407 mousedown 1  # natimm_inc, held
until_ok 15 changed || fail "holding the button changed the figure $changes times, not repeatedly"
xdotool mouseup 1
kill -0 "$child_pid" 2> /dev/null || fail "the program ended"
echo "window idle test passed"
