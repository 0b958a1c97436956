#!/usr/bin/env bash
# The real program on a 1600 x 1200 virtual display, where the automatic
# scale is 2: the window is 1280 x 960 and centred, a click on California's
# doubled position picks California, and the screenshot is made of 2 x 2
# blocks whose halving is exactly the headless screen. Then the same at
# windowscale= 1 on the same display: the 1x screenshot equals the halved
# one; and windowscale= 3, too large for it, gives scale 2 and says so. Skips (77) where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_scale.sh RELOCAN DATA-DIR GOLDEN.png
set -u
relocan=$1 data=$2 golden=$3
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool import compare convert

start_xvfb "$work" 1600x1200x24
convert "$golden" -type TrueColor "$work/golden.png"
mkdir "$work/run"
cd "$work/run" || fail "no working directory"

same_as() {  # same_as A B: the two images have no pixel that differs
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
shown_at() {  # shown_at K: the window, scaled back by K, is the golden screen
  import -window "$wid" "$work/shot$1.png" 2> /dev/null || return 1
  convert "$work/shot$1.png" -sample "$((100 / $1))%" "$work/half$1.png" && same_as "$work/half$1.png" "$work/golden.png"
}
# run_at SCALE-LINE K: starts the program with that line added to the shipped
# configuration, logs in, clicks California at K times its surface position
# and leaves its window's screenshot in $work/shotK.png once it shows the
# picked state; then quits through the menus at K times their positions.
run_at() {
  local line=$1 k=$2
  rm -f output.log
  start_program . "$line"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local w=$((640 * k)) h=$((480 * k))
  [ "$WIDTH x $HEIGHT" = "$w x $h" ] || fail "inside is $WIDTH x $HEIGHT at scale $k"
  # No window manager, so no frame: centred on the 1600 x 1200 display.
  [ "$X,$Y" = "$(((1600 - w) / 2)),$(((1200 - h) / 2))" ] || fail "window at $X,$Y at scale $k"
  xdotool type --delay 20 "Ada"
  xdotool key Return
  until_ok 10 grep -qx "User is: Ada" output.log || fail "no login entry at scale $k"
  xdotool mousemove --window "$wid" $((75 * k)) $((166 * k)) click 1
  until_ok 10 shown_at "$k" || fail "scale $k: the screen is not the headless one of California picked"
  xdotool mousemove --window "$wid" $((34 * k)) $((12 * k)) click 1     # File
  xdotool mousemove --window "$wid" $((44 * k)) $((63 * k)) click 1     # Quit...
  xdotool mousemove --window "$wid" $((270 * k)) $((261 * k)) click 1   # Quit
  until_ok 10 eval '! kill -0 "$child_pid" 2> /dev/null' || fail "scale $k: Quit did not end the program"
  wait "$child_pid"
  local status=$?
  child_pid=
  [ "$status" = 0 ] || fail "scale $k: exit status $status: $(cat "$work/stdout")"
  [ "$(cat output.log)" = "$(printf 'User is: Ada\nUser Ada exiting.\n\n\n')" ] || fail "scale $k: output.log differs"
}

run_at "" 2
# Whole pixels, never blurred: every 2 x 2 block is one colour.
convert "$work/half2.png" -sample 200% "$work/back2.png"
same_as "$work/back2.png" "$work/shot2.png" || fail "the magnified window is not made of 2 x 2 blocks"
grep -q windowscale error.log && fail "the automatic scale was reported as an error"

run_at "windowscale= 1" 1
same_as "$work/half2.png" "$work/shot1.png" || fail "the halved 2x screenshot differs from the 1x one"

# A factor that cannot fit (3x needs 1920 x 1440): said in error.log, and
# the largest that fits is used.
run_at "windowscale= 3" 2
grep -qx "windowscale 3 does not fit the usable desktop of 1600 x 1200: using 2." error.log ||
  fail "the factor too large for the desktop was not reported"
echo "window scale test passed"
