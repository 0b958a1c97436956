#!/usr/bin/env bash
# Idle cost and start-up of the real window, against a bare SDL2 program that
# only waits for events (bench/sdl/bare_window.cpp), in one run on a virtual
# X server:
# - start-up: from the start of each program to its first complete frame
#   (bench/sdl/first_frame.cpp watches the window), the median of RUNS starts;
# - idle: both programs side by side for SECONDS without input, Relocan logged
#   in on its main screen: CPU time (all threads, from /proc/PID/task/*/schedstat)
#   and wake-ups, the voluntary context switches of all threads
#   (/proc/PID/task/*/status).
# Goals: idle CPU at most 1.5 x the bare program's, fewer than 2 wake-ups a
# second, start-up at most 1.1 x the bare program's.
# Usage: bench/idle_cpu.sh BUILD_DIR [SECONDS [RUNS]]   (BUILD_DIR configured
# with -DRELOCAN_BENCH=ON; the build should not be a sanitizer build)
set -u
build=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS [RUNS]]}" && pwd)
seconds=${2:-60}
runs=${3:-11}
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "idle_cpu: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done
relocan=$build/app/relocan bare=$build/platform/bench_bare_window watch=$build/platform/bench_first_frame
for p in "$relocan" "$bare" "$watch"; do
  [ -x "$p" ] || fail "$p is missing (build with -DRELOCAN_BENCH=ON)"
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$top/tests/xvfb.sh"
start_xvfb "$work"
pids+=("$xvfb_pid")
mkdir "$work/run" && cp -r "$top/data/." "$work/run/"
cd "$work/run" || fail "no working directory"

# started PROGRAM: starts it through the watcher; sets pid and frame_ms.
started() {
  local out
  out=$("$watch" 1000 "$1" 2> "$work/err") || fail "$1 did not show a window: $(cat "$work/err")"
  pid=$(awk '$1 == "pid" { print $2 }' <<< "$out")
  frame_ms=$(awk '$1 == "first_frame_ms" { print $2 }' <<< "$out")
  pids+=("$pid")
}
stop() {  # stop PID: SIGTERM is the window system's quit request to SDL
  kill "$1" 2> /dev/null
  for _ in $(seq 100); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.05; done
  kill -9 "$1" 2> /dev/null
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Start-up, alternating so that both see the same machine.
: > "$work/bare_ms"; : > "$work/relocan_ms"
for _ in $(seq "$runs"); do
  started "$bare"; echo "$frame_ms" >> "$work/bare_ms"; stop "$pid"
  started "$relocan"; echo "$frame_ms" >> "$work/relocan_ms"; stop "$pid"
done
bare_start=$(median < "$work/bare_ms")
relocan_start=$(median < "$work/relocan_ms")

# Idle, side by side.
started "$bare"; bare_pid=$pid
started "$relocan"; relocan_pid=$pid
wid=$(xdotool search --sync --pid "$relocan_pid" --name '^Relocan$' | head -n1)
xdotool windowfocus --sync "$wid" type --delay 20 "Ada"
xdotool key --window "$wid" Return
for _ in $(seq 200); do grep -q '^User is: Ada' output.log 2> /dev/null && break; sleep 0.05; done
grep -q '^User is: Ada' output.log || fail "Relocan did not log in"
sleep 1  # the login's last frame

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
wakeups() { cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
threads() { ls /proc/"$1"/task | wc -l; }
b0=$(cpu_ns "$bare_pid") r0=$(cpu_ns "$relocan_pid") bw0=$(wakeups "$bare_pid") rw0=$(wakeups "$relocan_pid")
sleep "$seconds"
b1=$(cpu_ns "$bare_pid") r1=$(cpu_ns "$relocan_pid") bw1=$(wakeups "$bare_pid") rw1=$(wakeups "$relocan_pid")
kill -0 "$relocan_pid" 2> /dev/null || fail "Relocan ended while idle"

awk -v s="$seconds" -v runs="$runs" -v bc=$((b1 - b0)) -v rc=$((r1 - r0)) -v bw=$((bw1 - bw0)) -v rw=$((rw1 - rw0)) \
  -v bs="$bare_start" -v rs="$relocan_start" -v bt="$(threads "$bare_pid")" -v rt="$(threads "$relocan_pid")" '
function verdict(ok) { return ok ? "met" : "NOT MET" }
BEGIN {
  printf "idle for %d s on a virtual X server (Relocan logged in, no input):\n", s
  printf "  %-8s CPU %8.3f ms = %.4f %% of one core, %5d wake-ups = %.2f/s (%d threads)\n", "bare", bc / 1e6, 100 * bc / 1e9 / s, bw, bw / s, bt
  printf "  %-8s CPU %8.3f ms = %.4f %% of one core, %5d wake-ups = %.2f/s (%d threads)\n", "relocan", rc / 1e6, 100 * rc / 1e9 / s, rw, rw / s, rt
  ratio = bc > 0 ? sprintf("%.2f", rc / bc) : (rc > 0 ? "infinite (the bare program used none)" : "1 (neither used any)")
  printf "  CPU relocan / bare: %s (goal <= 1.5: %s); wake-ups %.2f/s (goal < 2: %s)\n", ratio, verdict(rc <= 1.5 * bc), rw / s, verdict(rw / s < 2)
  printf "start-up to the first complete frame, median of %d:\n", runs
  printf "  bare %.1f ms, relocan %.1f ms: %.2f x (goal <= 1.1: %s)\n", bs, rs, rs / bs, verdict(rs <= 1.1 * bs)
}'
echo "  each start (ms): bare $(paste -sd' ' "$work/bare_ms"); relocan $(paste -sd' ' "$work/relocan_ms")"
stop "$relocan_pid"
stop "$bare_pid"
