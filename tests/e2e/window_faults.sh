#!/usr/bin/env bash
# The real program against what a school's machines do to it, on a virtual X
# server: a second copy started in the same folder, SIGTERM and SIGINT, the
# close box, a disk that is full from the start (a file size limit of 0) and
# one that fills after the start (a small tmpfs, where one can be mounted),
# an interface file that is a FIFO, no font at all, and the message box that
# shows a fatal start-up message when nobody reads standard output.
# Skips (77) where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_faults.sh RELOCAN DATA-DIR CLOSE-REQUEST [SCREENSHOT-DIR]
set -u
relocan=$1 data=$2 close_request=$3 shots=${4:-}
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool xwininfo import convert
# Background programs keep SIGINT as it was, instead of ignoring it.
set -m

start_xvfb "$work"

log_has() { grep -qxF "$1" output.log 2> /dev/null; }
ended() { ! kill -0 "$1" 2> /dev/null; }
# login NAME: types the name once the login prompt's white field shows.
login() {
  wait_for "login prompt" pixel_is "191 248" "srgb(252,252,252)"
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_for "login entry" log_has "User is: $1"
}
# finish EXPECTED-STATUS: waits for the program's end and checks its status.
finish() {
  wait_for "the end of the program" ended "$child_pid"
  wait "$child_pid"
  local status=$?
  child_pid=
  [ "$status" = "$1" ] || fail "exit status $status, not $1: $(cat "$work/stdout")"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
quit_open() { pixel_is "215 195" "srgb(208,208,208)"; }  # the Quit window's face
# A message box: a window of that title lower than the program's own (a
# long message makes it wider), found with xwininfo: this xdotool cannot
# read the box's UTF-8 title.
# Only a box that is mapped counts: one still being made cannot take the focus.
box_shown() {
  box=$(xwininfo -root -children | awk -v t="\"$1\":" '$2 == t { split($4, s, "x"); if (s[2] + 0 < 480) print $1 }' | head -n1)
  [ -n "$box" ] && xwininfo -id "$box" 2> /dev/null | grep -q IsViewable
}
# press_return_on_box TITLE: Return to the box while it shows; holds once it
# is gone. Under load the box can be remade or unmapped between the look and
# the focus, so a refused focus is tried again rather than failed.
press_return_on_box() {
  box_shown "$1" || return 0
  xdotool windowfocus --sync "$box" key Return 2> /dev/null
  ! box_shown "$1"
}
dismiss_box() {
  [ -n "$shots" ] && import -window "$box" "$shots/$2.png"
  wait_for "the box of $1 to take Return" press_return_on_box "$1"
}

# -- A second copy in the same folder touches nothing and says why.
start_program "$work/run"
login Ada
cp output.log "$work/output.before"
cp error.log "$work/error.before"
"$relocan" > "$work/second.out" 2>&1 &
second=$!
wait_for "the message box of the second copy" box_shown relocan
dismiss_box relocan already_running
wait_for "the end of the second copy" ended "$second"
wait "$second"
[ $? = 255 ] || fail "the second copy ended with another status"
[ "$(cat "$work/second.out")" = "Relocan is already running in this folder." ] ||
  fail "the second copy said: $(cat "$work/second.out")"
cmp -s output.log "$work/output.before" || fail "the second copy changed output.log"
cmp -s error.log "$work/error.before" || fail "the second copy changed error.log"
kill -0 "$child_pid" || fail "the first copy ended"
# From a terminal the message is read there: no box, the program just ends.
script -qec "$(printf '%q' "$relocan")" /dev/null > "$work/terminal.out" 2>&1 < /dev/null
grep -q "Relocan is already running in this folder." "$work/terminal.out" ||
  fail "from a terminal: $(cat "$work/terminal.out")"

# -- SIGTERM ends as Quit does: the exit line, status 0.
kill -TERM "$child_pid"
finish 0
[ "$(cat output.log)" = "$(printf 'User is: Ada\nUser Ada exiting.\n\n\n')" ] || fail "output.log after SIGTERM"

# -- SIGINT the same, in the same folder: its lock went with the first program.
start_program "$work/run"
login Bo
kill -INT "$child_pid"
finish 0
[ "$(cat output.log)" = "$(printf 'User is: Bo\nUser Bo exiting.\n\n\n')" ] || fail "output.log after SIGINT"

# -- The close box asks, as File -> Quit does.
start_program "$work/close"
login Cy
"$close_request" "$wid" || fail "could not send the close request"
wait_for "the Quit window after the close box" quit_open
kill -0 "$child_pid" || fail "the close box ended the program"
click 270 261  # Quit
finish 0
[ "$(cat output.log)" = "$(printf 'User is: Cy\nUser Cy exiting.\n\n\n')" ] || fail "output.log after the close box"

# -- A disk full from the start: the session plays, each log's failure is
# said once on standard error, and the end status is not 0.
program_dir "$work/full"
cd "$work/full" || fail "no folder"
# What it prints goes through pipes: the limit would stop files too.
(ulimit -f 0; exec "$relocan") > >(cat > "$work/stdout") 2> >(cat > "$work/stderr") &
child_pid=$!
wait_for "window titled Relocan" find_window
xdotool windowfocus --sync "$wid"
wait_for "login prompt" pixel_is "191 248" "srgb(252,252,252)"
xdotool type --delay 40 "Di"
xdotool key Return
click 34 12    # File
click 44 63    # Quit
wait_for "Quit window" quit_open
click 270 261
finish 1
[ ! -s output.log ] && [ ! -s error.log ] || fail "the logs were written after all"
stderr_lines() { [ "$(wc -l < "$work/stderr")" -ge 2 ]; }
until_ok 10 stderr_lines
expected='Unable to write to error.log: File too large
Unable to write to output.log: File too large'
[ "$(sort "$work/stderr")" = "$expected" ] || fail "standard error: $(cat "$work/stderr")"

# -- A disk that fills after the start: one page of tmpfs, which error.log's
# banner takes; the journal's first line and output.log's first entry then
# fail, and error.log says so.
# The logs are copied out before the mount goes with its namespace.
tmpfs_session() {
  mount -t tmpfs -o size=4k tmpfs "$work/small/run" || exit 1
  [ "${1:-}" = trial ] && exit 0
  cd "$work/small/run" || exit 1
  ln -s ../relocan.rcf relocan.rcf && ln -s ../data data && ln -s ../version.txt version.txt || exit 1
  "$relocan"
  local status=$?
  cp output.log error.log ..
  exit $status
}
program_dir "$work/small"
mkdir "$work/small/run"
export -f tmpfs_session
export work relocan
mounting=
for how in "unshare -m" "unshare -rm"; do
  $how bash -c "tmpfs_session trial" 2> /dev/null && { mounting=$how; break; }
done
[ -n "$mounting" ] || echo "no tmpfs can be mounted here: the filling disk is left out"
if [ -n "$mounting" ]; then
  $mounting bash -c tmpfs_session > "$work/stdout" 2> "$work/stderr" &
  child_pid=$!
  wait_for "window titled Relocan" find_window
  xdotool windowfocus --sync "$wid"
  wait_for "login prompt" pixel_is "191 248" "srgb(252,252,252)"
  xdotool type --delay 40 "Ed"
  xdotool key Return
  click 164 12   # Decade
  click 174 33   # 1960 census
  click 34 12
  click 44 63
  wait_for "Quit window" quit_open
  click 270 261
  finish 1
  said="Unable to write to output.log: No space left on device"
  [ "$(cat "$work/stderr")" = "$said" ] || fail "standard error: $(cat "$work/stderr")"
  # The journal's first line fails before output.log's first entry.
  journal_said="Unable to write to the journal journal.csv: No space left on device"
  [ "$(cat "$work/small/error.log")" = "$(printf '%s%s' "$(head -n1 "$work/run/error.log")" "
$journal_said
$said")" ] || fail "error.log on the small disk: $(cat "$work/small/error.log")"
  [ ! -s "$work/small/output.log" ] || fail "output.log on the small disk was written"
fi

# -- An interface file that is a FIFO is refused at once; started from a
# desktop menu (standard output no terminal), the message shows in a box.
program_dir "$work/fifo" "interfacefile= ui.fifo"
cd "$work/fifo" || fail "no folder"
mkfifo ui.fifo
wid=
"$relocan" > "$work/stdout" 2>&1 &
child_pid=$!
wait_for "the message box" box_shown Relocan
dismiss_box Relocan fifo_refused
finish 255
[ "$(cat "$work/stdout")" = "Cannot open interface file |ui.fifo|." ] || fail "standard output: $(cat "$work/stdout")"
grep -qxF "Cannot open interface file |ui.fifo|." error.log || fail "error.log lacks the message"

# -- No font to be had: the fonts load while the window is made, and what
# is said comes in the order of the start all the same: the window's own
# warning first, then the missing font, in error.log, on standard output
# and in the box.
program_dir "$work/nofont" "windowscale= 2"
cd "$work/nofont" || fail "no folder"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > none.conf
wid=
FONTCONFIG_FILE="$work/nofont/none.conf" "$relocan" > "$work/stdout" 2>&1 &
child_pid=$!
wait_for "the message box" box_shown Relocan
dismiss_box Relocan no_font
finish 255
nofont='No usable "Helvetica" or sans-serif font was found: install the package xfonts-75dpi (or fonts-liberation) and fontconfig.'
[ "$(cat "$work/stdout")" = "$nofont" ] || fail "standard output: $(cat "$work/stdout")"
[ "$(tail -n +2 error.log)" = "$(printf '%s\n%s' "windowscale 2 does not fit the usable desktop of 1024 x 768: using 1." "$nofont")" ] ||
  fail "error.log: $(cat error.log)"

echo "window faults passed"
