#!/usr/bin/env bash
# The lesson played with the mouse in the real program on a virtual X server:
# log in, pick Nevada, raise its growth and run the model, step the year
# twice, move migrants from California to Nevada, open the migration table
# and map, close them and quit. After every click the window must show
# exactly what the headless program shows after the same input (the plan is
# played there first); the activity log must hold exactly the login, the two
# year steps and the exit, and the program must end with status 0. Positions
# come from the interface file and the state names' label points. Skips (77)
# where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_lesson.sh RELOCAN HEADLESS-REPLAY DATA-DIR [SCREENSHOT-DIR]
set -u
relocan=$1 replay=$2 data=$3 shots=${4:-}
ui=$data/relocan.ui
# shellcheck source-path=SCRIPTDIR source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool import compare convert

# Positions from the interface file.
# shellcheck source-path=SCRIPTDIR source=ui_positions.sh
. "$(dirname "$0")/ui_positions.sh"

# --- The lesson ---------------------------------------------------------------
# Played twice: "plan" writes the input to $plan for the headless program;
# "play" sends it to the window and checks each step.
mode=plan
plan=$work/plan
step=0

type_name() {
  step=$((step + 2))
  if [ $mode = plan ]; then
    printf 'type %s\nkey 13\n' "$1" >> "$plan"
  else
    xdotool type --delay 40 "$1"
    xdotool key Return
  fi
}
# click WHAT "X Y" [last]: a left click; then the window must match the
# headless screen, unless this is the last click.
click() {
  local x y
  read -r x y <<< "$2"
  if [ -z "$y" ]; then fail "no position for $1 in the interface file"; fi
  step=$((step + 1))
  if [ $mode = plan ]; then
    echo "click $x $y $1" >> "$plan"
    return
  fi
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  [ "${3:-}" = last ] && return
  convert "$work/headless/step-$step.png" -type TrueColor "$work/ref-$step.png"
  wait_for "headless screen after step $step ($1)" same_as "$work/ref-$step.png"
}
# keep NAME: the last screen goes to the screenshot folder as NAME.png.
keep() { [ $mode = play ] && [ -n "$shots" ] && cp "$work/screen.png" "$shots/$1.png"; true; }
check() { [ $mode = play ] && wait_for "$@"; true; }

lesson() {
  type_name Ada
  check "login entry" log_has "User is: Ada"
  click Nevada "$(state_at mapwin mapbounds Nevada)"
  click "growth up" "$(button_at Inc_g)"
  click "Run model" "$(button_at runb)"
  click "year up" "$(button_at Inc_year)"
  click "year up again" "$(button_at Inc_year)"
  check "log entry for 1990" log_has "User incremented year to 1990."
  check "log entry for 2000" log_has "User incremented year to 2000."
  keep editor
  click "From state" "$(button_at sourceb)"
  click California "$(state_at mapwin mapbounds California)"
  click "To state" "$(button_at destb)"
  click Nevada "$(state_at mapwin mapbounds Nevada)"
  click "move up" "$(button_at move_up)"
  keep move
  click Migrations "$(button_at Show_migs)"
  keep table
  click "Show map" "$(button_at tomapb)"
  keep map
  # The selected state (Nevada, the last one picked) is white on the
  # migration map: 63 x 4 in each component.
  check "Nevada white on the migration map" pixel_is "$(state_at mig_map map_field Nevada)" "srgb(252,252,252)"
  click Done "$(button_at donemapb)"
  click File "$(button_at fileb)"
  click Quit "$(menu_item_at file quit)"
  keep quit
  click "Quit in the Quit window" "$(button_at quitb)" last
}

# --- The headless reference ---------------------------------------------------

: > "$plan"
lesson
program_dir "$work/headless"
(cd "$work/headless" && "$replay" "$plan" .) > "$work/replay.log" 2>&1 ||
  fail "the headless replay failed: $(cat "$work/replay.log")"

# --- The real window ----------------------------------------------------------
start_xvfb "$work"
start_program "$work/run"
# Typing goes to the login prompt once it is on the screen (its white field).
wait_for "login prompt" pixel_is "$(field_at login login)" "srgb(252,252,252)"

mode=play step=0
lesson

wait_for "the end of the program after Quit" program_ended
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "exit status $status"
expected=$'User is: Ada\nUser incremented year to 1990.\nUser incremented year to 2000.\nUser Ada exiting.\n\n\n'
cmp -s output.log <(printf '%s' "$expected") || fail "output.log differs"
echo "window lesson passed"
