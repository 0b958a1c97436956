# Sourced by the real-window tests: a virtual X server of their own.
#
# x_session TOOLS...: exits 77 (skipped) unless every tool is installed, makes
# the working directory $work and arranges that the program under test
# ($child_pid), the server and $work are gone when the script ends.
x_session() {
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  xvfb_pid=
  child_pid=
  trap x_session_end EXIT
}
x_session_end() {
  [ -n "$child_pid" ] && kill "$child_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}

# fail MESSAGE: the message, then the logs of the program's working folder
# $work/run and what the program printed; a script that keeps other logs
# defines its own fail after sourcing this file.
fail() {
  echo "FAIL: $*"
  echo "--- output.log:"; cat "$work/run/output.log" 2> /dev/null
  echo "--- error.log:"; cat "$work/run/error.log" 2> /dev/null
  echo "--- standard output:"; cat "$work/stdout" 2> /dev/null
  exit 1
}

# program_dir DIR [LINE]: DIR (made if need be) holds the shipped
# configuration, with LINE added, reading the data folder $data through a
# link (the configuration's values are single words of at most 80
# characters), and version.txt.
program_dir() {
  mkdir -p "$1" || fail "no directory $1"
  ln -sfn "$data" "$1/data"
  { cat "$data/relocan.rcf"; echo; echo "datapath= data/"; echo "interfacefile= data/relocan.ui"
    [ -z "${2:-}" ] || echo "$2"; } > "$1/relocan.rcf"
  cp "$data/version.txt" "$1/"
}

# start_xvfb WORKDIR [SCREEN]: starts Xvfb on a free display (it picks the
# number and writes it out) with SCREEN as its size (1024x768x24 unless
# given), exports DISPLAY and sets xvfb_pid; calls fail on error.
# The server must not reset when its last client leaves: servers starting
# elsewhere probe the display numbers in use, and a reset set off by such a
# probe drops a program that connects at that moment.
# LSAN_OPTIONS gets the suppressions for leaks inside the system libraries SDL
# starts, which are not ours.
start_xvfb() {
  local work=$1 screen=${2:-1024x768x24}
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/platform/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Waiting for what the program shows: each condition is polled until it holds
# or its deadline passes, never slept for.
deadline=30   # seconds for any one condition

# until_ok SECONDS COMMAND...: until COMMAND succeeds, at most SECONDS; the
# caller says what failed (wait_for below fails the test by itself).
until_ok() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds; calls fail when
# the program under test ($child_pid) ends first or after $deadline seconds.
# COMMAND may set why to say what it saw last.
wait_for() {
  local what=$1 end=$((SECONDS + deadline))
  shift
  why=
  until "$@"; do
    [ -z "$child_pid" ] || kill -0 "$child_pid" 2> /dev/null || "$@" || fail "the program ended before $what"
    [ "$SECONDS" -lt "$end" ] || fail "no $what after $deadline s${why:+ ($why)}"
    sleep 0.05
  done
}
# Conditions for wait_for. find_window sets wid to the window titled Relocan.
find_window() { wid=$(xdotool search --name '^Relocan$' | head -n1); [ -n "$wid" ]; }
program_ended() { ! kill -0 "$child_pid" 2> /dev/null; }
# start_program DIR [LINE]: the program under test ($relocan) started in DIR,
# made by program_dir DIR LINE, with what it prints in $work/stdout; waits for
# its window (sets child_pid and wid) and gives it the focus.
start_program() {
  program_dir "$1" "${2:-}"
  cd "$1" || fail "no directory $1"
  "$relocan" > "$work/stdout" 2>&1 &
  child_pid=$!
  wait_for "window titled Relocan" find_window
  xdotool windowfocus --sync "$wid"
}
# shoot: the window $wid as it is now, in $work/screen.png.
shoot() { import -window "$wid" "$work/screen.png"; }
# same_as PNG: the window shows exactly the picture PNG (a true-colour copy).
same_as() {
  local differ
  shoot
  differ=$(compare -metric AE "$work/screen.png" "$1" null: 2>&1)
  why="$differ pixels differ"
  [ "$differ" = 0 ]
}
# log_has LINE: output.log in the current directory holds that whole line.
log_has() { grep -qxF "$1" output.log 2> /dev/null; }
# pixel_is "X Y" COLOUR: one pixel of the window, as ImageMagick names it.
pixel_is() {
  local x y seen
  read -r x y <<< "$1"
  shoot
  seen=$(convert "$work/screen.png" -format "%[pixel:p{$x,$y}]" info:)
  why="$seen at ($x, $y)"
  [ "$seen" = "$2" ]
}
