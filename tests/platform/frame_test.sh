#!/usr/bin/env bash
# What the real window shows of a picture at every scale, pixel for pixel:
# the picture magnified by ImageMagick, through memory shared with the X
# server (in bands) at scales 1 to 4, and on a server without MIT-SHM,
# through SDL's own window surface, at 1 and 2. Skips (77) where Xvfb or
# ImageMagick is missing.
# Usage: frame_test.sh FRAME-PROBE PICTURE.png
set -u
probe=$1 picture=$2
. "$(dirname "$0")/../xvfb.sh"
x_session import compare convert xdotool
fail() { echo "FAIL: $*"; echo "--- probe:"; cat "$work/out" "$work/err" 2> /dev/null; exit 1; }

shown() { grep -qx shown "$work/out" 2> /dev/null; }
# show_at K WAY: the probe's window at scale K went WAY and equals the picture magnified K times.
show_at() {
  local k=$1 way=$2
  # Gone before the probe starts: the shell opens its output only in the
  # background, and the last probe's "shown" must not be read for this one.
  rm -f "$work/out" "$work/err"
  "$probe" "$picture" "$k" > "$work/out" 2> "$work/err" &
  child_pid=$!
  wait_for "the picture at scale $k" shown
  grep -qx "$way" "$work/out" || fail "scale $k went $(head -n1 "$work/out"), not $way"
  wid=$(xdotool search --name '^Relocan$' | head -n1)
  import -window "$wid" "$work/shot.png" || fail "no screenshot at scale $k"
  convert "$picture" -type TrueColor -sample "$((100 * k))%" "$work/want.png"
  differ=$(compare -metric AE "$work/shot.png" "$work/want.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "scale $k ($way): $differ pixels differ"
  kill -KILL "$child_pid"  # SDL turns a TERM into a quit event, which nothing reads here
  wait "$child_pid" 2> /dev/null
  child_pid=
}

start_xvfb "$work" 2600x2000x24
for k in 1 2 3 4; do show_at "$k" shared; done
kill "$xvfb_pid"
wait "$xvfb_pid" 2> /dev/null

# start_xvfb's server again, without the extension.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp -noreset -extension MIT-SHM > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
until_ok 10 test -s "$work/display" || fail "Xvfb without MIT-SHM did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
for k in 1 2; do show_at "$k" sdl; done
echo "frame test passed"
