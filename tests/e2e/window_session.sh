#!/usr/bin/env bash
# A session with the real program on a virtual X server, driven by xdotool:
# log in, load 1960 from the Decade menu, open and cancel Quit, then quit.
# The activity log and the journal must hold exactly those entries and the
# program must end with status 0; the screen after the login must equal the
# headless golden image. Skips (77) where Xvfb, xdotool or ImageMagick are missing.
# Usage: window_session.sh RELOCAN DATA-DIR GOLDEN.png [SCREENSHOT.png]
set -u
relocan=$1 data=$2 golden=$3 shot=${4:-}
. "$(dirname "$0")/../xvfb.sh"
x_session xdotool import compare convert

start_xvfb "$work"

start_program "$work/run"

# click X Y: a left click at window coordinates.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# A point of the Quit window's face (lgray, 52 x 4 in each component) where
# the map lies while it is closed.
quit_point="215 195"
quit_open() { pixel_is "$quit_point" "srgb(208,208,208)"; }
quit_closed() { ! quit_open; }

# Typing goes to the login prompt once its white field (at 190, 247) shows.
wait_for "login prompt" pixel_is "191 248" "srgb(252,252,252)"
xdotool type --delay 40 "Ada"
xdotool key Return
wait_for "login entry" log_has "User is: Ada"

# California, the point the golden image was drawn with.
convert "$golden" -type TrueColor "$work/golden.png"
xdotool mousemove --window "$wid" 75 166
wait_for "the headless screen" same_as "$work/golden.png"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"

click 164 12   # Decade
click 174 33   # 1960 census
wait_for "log entry for 1960" log_has "User is reading 1960 data."
click 34 12    # File
click 44 63    # Quit
wait_for "Quit window" quit_open
click 366 261  # Cancel
wait_for "Quit window closed by Cancel" quit_closed
kill -0 "$child_pid" 2> /dev/null || fail "Cancel ended the program"
click 34 12
click 44 63
wait_for "Quit window again" quit_open
click 270 261  # Quit

wait_for "the end of the program after Quit" program_ended
wait "$child_pid"
status=$?
child_pid=
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stdout")"
expected='User is: Ada\nUser is reading 1960 data.\nUser Ada exiting.\n\n\n'
[ "$(cat output.log)" = "$(printf "$expected")" ] || fail "output.log differs"
cmp -s output.log <(printf "$expected") || fail "output.log differs in its line ends"
# The journal: user, decade, event, state and value of each line.
journal=$(cut -d, -f3-7 journal.csv)
expected_journal='user,decade,event,state,value
,1980,start,,
Ada,1980,login,,
Ada,1960,decade,,1960
Ada,1960,quit,,'
[ "$journal" = "$expected_journal" ] || fail "journal.csv differs: $journal"
echo "window session passed"
