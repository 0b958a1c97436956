# Sourced by the real-window tests: a virtual X server of their own.
# start_xvfb WORKDIR: starts Xvfb on a free display (it picks the number and
# writes it out), exports DISPLAY and sets xvfb_pid; calls fail on error.
# LSAN_OPTIONS gets the suppressions for leaks inside the system libraries SDL
# starts, which are not ours.
start_xvfb() {
  local work=$1
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/platform/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
