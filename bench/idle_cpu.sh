#!/usr/bin/env bash
# Idle CPU of the SDL build: runs the program on a virtual X server for 10
# seconds without input and reports its CPU time as a share of one core.
# Usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]
# Measures BUILD_DIR/app/relocan (in a copy of data/) when it starts, else the
# platform's event probe BUILD_DIR/tests/platform/window_probe.
set -u
build=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-10}
top=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "idle_cpu: $*" >&2; exit 1; }

. "$top/tests/xvfb.sh"
start_xvfb "$work"
pids+=("$xvfb_pid")

# cpu_ticks PID: user + system clock ticks so far (what ps reads)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start() {  # start NAME PROGRAM: runs it under /usr/bin/time in $work/run
  mkdir -p "$work/run"
  (cd "$work/run" && exec /usr/bin/time -f "%e s elapsed, %U s user, %S s system" -o "$work/time" "$2" \
    > "$work/out" 2>&1) &
  pids+=($!)
  sleep 2  # start-up: fonts, data, first repaint
  prog=$(pgrep -n -f "^$2" || true)
  [ -n "$prog" ] && kill -0 "$prog" 2> /dev/null
}

measured=
if [ -x "$build/app/relocan" ]; then
  mkdir -p "$work/run" && cp -r "$top/data/." "$work/run/"
  start relocan "$build/app/relocan" && measured="relocan"
fi
if [ -z "$measured" ]; then
  rm -rf "$work/run"
  start probe "$build/tests/platform/window_probe" && measured="window_probe"
fi
[ -n "$measured" ] || { echo "idle_cpu: nothing could be started" >&2; cat "$work/out" >&2; exit 1; }

t0=$(cpu_ticks "$prog")
sleep "$seconds"
t1=$(cpu_ticks "$prog")
hz=$(getconf CLK_TCK)
echo "program: $measured, idle for $seconds s on a virtual X server"
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %.2f s in %d s = %.2f %% of one core\n", d / hz, s, 100 * d / hz / s }'
ps -o pid=,cputime=,etime=,comm= -p "$prog"
# End it through the close box, then the whole run as /usr/bin/time saw it.
wid=$(xdotool search --name '^Relocan$' | head -n1)
if [ -n "$wid" ] && [ -x "$build/tests/platform/close_request" ]; then
  "$build/tests/platform/close_request" "$wid"
else
  kill "$prog"
fi
wait "${pids[1]}" 2> /dev/null
echo "whole run (start-up included): $(cat "$work/time" 2> /dev/null)"
