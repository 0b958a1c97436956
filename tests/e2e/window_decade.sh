#!/usr/bin/env bash
# The 2020 census in the real program on a virtual X server: log in, choose
# 2020 from the Decade menu, pick Texas on the map; the window must then show
# exactly the headless golden image of that screen. Then the year is stepped
# to 2030 and the program quit. The activity log must hold exactly those
# entries and the program must end with status 0. Positions come from the
# interface file and the state names' label points. Skips (77) where Xvfb,
# xdotool or ImageMagick are missing.
# Usage: window_decade.sh RELOCAN DATA-DIR GOLDEN.png [SCREENSHOT.png]
set -u
relocan=$1 data=$2 golden=$3 shot=${4:-}
ui=$data/relocan.ui
# shellcheck source-path=SCRIPTDIR source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=ui_positions.sh
. "$(dirname "$0")/ui_positions.sh"
x_session xdotool import compare convert

start_xvfb "$work"
start_program "$work/run"

# click "X Y": a left click at window coordinates.
click() {
  local x y
  read -r x y <<< "$1"
  [ -n "$y" ] || fail "no position in the interface file"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}

wait_for "login prompt" pixel_is "$(field_at login login)" "srgb(252,252,252)"
xdotool type --delay 40 "Ada"
xdotool key Return
wait_for "login entry" log_has "User is: Ada"

click "$(button_at decadeb)"
click "$(menu_item_at decade d2020)"
wait_for "log entry for 2020" log_has "User is reading 2020 data."
click "$(state_at mapwin mapbounds Texas)"
# The pointer leaves the map, where the golden image was drawn without it.
xdotool mousemove --window "$wid" 300 460
convert "$golden" -type TrueColor "$work/golden.png"
wait_for "the headless screen of 2020" same_as "$work/golden.png"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"

click "$(button_at Inc_year)"
wait_for "log entry for 2030" log_has "User incremented year to 2030."
click "$(button_at fileb)"
click "$(menu_item_at file quit)"
# The Quit window's face (lgray) where the map lies while it is closed.
wait_for "Quit window" pixel_is "215 195" "srgb(208,208,208)"
click "$(button_at quitb)"

wait_for "the end of the program after Quit" program_ended
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stdout")"
expected=$'User is: Ada\nUser is reading 2020 data.\nUser incremented year to 2030.\nUser Ada exiting.\n\n\n'
cmp -s output.log <(printf '%s' "$expected") || fail "output.log differs: $(cat output.log)"
echo "window decade passed"
