#!/usr/bin/env bash
# The program driven from outside, timed from outside.
#   remote_bench.sh [BUILD_DIR] [RUNS]
# On a session bus of its own, with the program running hidden: the round trip
# of `brisken-cli start` and `brisken-cli stop` (each a whole process: start,
# call, answer, end), and how long after the program changed a follower
# (`brisken-cli status --follow`) prints the new status. Medians of RUNS
# (default 21). Use a build without sanitizers (scripts/configure.sh BUILD bench).
set -euo pipefail
build=$(readlink -f "${1:-$(dirname "$0")/../../build-bench}")
runs=${2:-21}
brisken=$build/bin/brisken
cli=$build/bin/brisken-cli
[ -x "$brisken" ] && [ -x "$cli" ] || { echo "no brisken and brisken-cli in $build/bin"; exit 1; }

if [ -z "${BRISKEN_BENCH_BUS:-}" ]; then
  export BRISKEN_BENCH_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
work=$(mktemp -d /tmp/brisken-remote-bench-XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/data"
sed 's|<WorkTime/>|<WorkTime><Project><Title>Report</Title><Kind>0</Kind><MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project></WorkTime>|' \
  "$build/share/brisken/Config.xml" >"$work/data/Config.xml"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$brisken" --hidden --data-dir "$work/data" >"$work/brisken.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  gdbus introspect --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
    >/dev/null 2>&1 && break
  sleep 0.1
done
cli() { "$cli" --data-dir "$work/data" "$@" >/dev/null; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ms_since() { echo $((($(date +%s%N) - $1) / 1000)); } # in microseconds

# 1. The round trips.
cli start Report
cli stop Report
for action in start stop; do
  : >"$work/$action.times"
done
for _ in $(seq "$runs"); do
  for action in start stop; do
    t=$(date +%s%N)
    cli "$action" Report
    ms_since "$t" >>"$work/$action.times"
  done
done
for action in start stop; do
  echo "brisken-cli $action, whole process: median $(median <"$work/$action.times") µs" \
       "(min $(sort -n "$work/$action.times" | head -1), max $(sort -n "$work/$action.times" | tail -1))"
done

# 2. A follower's delay: from the start of the call that changes something (a
# gdbus process, so an upper bound) to the moment the follower's new line was read.
coproc follow { exec "$cli" --data-dir "$work/data" status --follow --json; }
pids+=($follow_PID)
read -r _ <&"${follow[0]}" # the status now
: >"$work/follow.times"
for i in $(seq "$runs"); do
  action=$([ $((i % 2)) = 1 ] && echo StartTimer || echo StopTimer)
  t=$(date +%s%N)
  gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
    -m "io.github.brisken.Brisken1.$action" Report >/dev/null
  read -r -t 5 _ <&"${follow[0]}" || { echo "the follower printed nothing"; exit 1; }
  ms_since "$t" >>"$work/follow.times"
done
echo "status --follow, call started to line read: median $(median <"$work/follow.times") µs" \
     "(max $(sort -n "$work/follow.times" | tail -1))"
