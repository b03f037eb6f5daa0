#!/usr/bin/env bash
# Idle cost and start-up time of the program.
#   idle_bench.sh [BRISKEN] [SECONDS]
# Starts the program hidden in the tray (argument "minimize", with a tray host)
# on a private virtual display and reports, over SECONDS (default 60): CPU time
# used, context switches per second of all its threads, resident memory. Then
# measures the time from start to the main window shown, as the median of five
# starts. Use a build without sanitizers (scripts/configure.sh BUILD run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
brisken=${1:-$here/../../build/bin/brisken}
seconds=${2:-60}
[ -x "$brisken" ] || { echo "no program at $brisken"; exit 1; }
for tool in Xvfb trayer xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh)"; exit 1; }
done

work=$(mktemp -d /tmp/brisken-bench-XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

n=120
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 --expand false \
  >/dev/null 2>&1 &
pids+=($!)
sleep 1

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  local total=0 f v
  for f in /proc/"$1"/task/*/status; do
    v=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "$f" 2>/dev/null || echo 0)
    total=$((total + v))
  done
  echo "$total"
}

# 1. Hidden in the tray, nothing running.
"$brisken" minimize --data-dir "$work/data" >"$work/idle.log" 2>&1 &
bpid=$!
pids+=($bpid)
sleep 5 # settle: start-up work is not idle work
c0=$(cpu_ticks "$bpid")
s0=$(switches "$bpid")
t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu_ticks "$bpid")
s1=$(switches "$bpid")
t1=$(date +%s.%N)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$bpid/status")
threads=$(ls "/proc/$bpid/task" | wc -l)
kill "$bpid"
wait "$bpid" 2>/dev/null || true

awk -v c=$((c1 - c0)) -v hz="$ticks" -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" \
    -v rss="$rss" -v th="$threads" 'BEGIN {
  el = t1 - t0
  printf "idle, hidden in the tray, over %.1f s (%d threads):\n", el, th
  printf "  CPU time        %.3f s  (%.4f %% of one core)\n", c / hz, 100 * c / hz / el
  printf "  context switches %.2f per second\n", s / el
  printf "  resident memory %.1f MB\n", rss / 1024
}'

# 2. Start to main window shown.
times=()
for i in 1 2 3 4 5; do
  rm -rf "$work/runtime"/*
  start=$(date +%s%N)
  "$brisken" --data-dir "$work/data" >"$work/start.log" 2>&1 &
  bpid=$!
  until xdotool search --onlyvisible --name '^Brisken$' >/dev/null 2>&1; do
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  kill "$bpid"
  wait "$bpid" 2>/dev/null || true
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "start to main window shown: median $median ms (runs: $sorted)"
