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

# start_xvfb WORKDIR [SCREEN]: starts Xvfb on a free display (it picks the
# number and writes it out) with SCREEN as its size (1024x768x24 unless
# given), exports DISPLAY and sets xvfb_pid; calls fail on error.
# LSAN_OPTIONS gets the suppressions for leaks inside the system libraries SDL
# starts, which are not ours.
start_xvfb() {
  local work=$1 screen=${2:-1024x768x24}
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/platform/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
