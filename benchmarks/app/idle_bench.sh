#!/usr/bin/env bash
# Idle cost and start-up time of the program.
#   idle_bench.sh [BRISKEN] [SECONDS]
# Starts the program hidden in the tray (argument "minimize", with a tray host)
# on a private virtual display (run it under dbus-run-session: the timer is
# started over the session bus), once with nothing counting and once with a
# timer running, and reports for each, over SECONDS (default 60): CPU time
# used, wake-ups per second of all its threads, resident memory. Then
# measures the time from start to the main window drawn (see part 2). Use a
# build without sanitizers (scripts/configure.sh BUILD run), and the
# benchmark tools of scripts/configure.sh build-bench bench (or BENCH_TOOLS).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
brisken=${1:-$here/../../build/bin/brisken}
seconds=${2:-60}
[ -x "$brisken" ] || { echo "no program at $brisken"; exit 1; }
for tool in Xvfb trayer; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh)"; exit 1; }
done
# The start-up stopwatch and its yardstick, built with the benchmarks.
tools=${BENCH_TOOLS:-$here/../../build-bench/benchmarks/tools}
[ -x "$tools/wait_window" ] || { echo "no $tools/wait_window: build the benchmarks"; exit 1; }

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
# Wake-ups of every thread, by thread id: each voluntary context switch is one
# sleep, ended by one wake-up (preemptions are not counted). A thread that ends
# between two readings must not take its count off the total.
switches() {
  local f t
  for f in /proc/"$1"/task/*/status; do
    t=${f%/status}
    awk -v t="${t##*/}" '/^Name:/ {n = $2} /^voluntary_ctxt_switches/ {s += $2}
      END {print t, s, n}' "$f" 2>/dev/null || true
  done
}
switches_between() { # READING_BEFORE READING_AFTER
  awk 'NR == FNR {a[$1] = $2; next} {d += $2 - ($1 in a ? a[$1] : 0)} END {print d + 0}' \
    <(echo "$1") <(echo "$2")
}
# The same, per thread name, for the report: "name count, ...".
switches_by_thread() { # READING_BEFORE READING_AFTER
  awk 'NR == FNR {a[$1] = $2; next}
    {d = $2 - ($1 in a ? a[$1] : 0); if (d > 0) by[$3] += d}
    END {for (n in by) printf "%s %d, ", n, by[n]}' <(echo "$1") <(echo "$2") | sed 's/, $//'
}

# The documents: the shipped one plus 20 alarms and 10 world clocks, last
# synchronised just now (a machine without network would otherwise retry the
# due synchronisation every 15 s); the same with one timer running; and that
# again with autosave off, which shows the tick alone: with a timer running the
# document changes every second, so each autosave writes, and a durable save
# waits on the disk several times (the file's fsync, then the folder's).
shipped=$(dirname "$brisken")/../share/brisken/Config.xml
[ -f "$shipped" ] || shipped=$here/../../assets/Config.xml
make_document() { # DIR RUNNING [AUTOSAVE]
  mkdir -p "$1"
  python3 - "$shipped" "$1/Config.xml" "$2" "${3:-}" <<'PY'
import sys, time
text = open(sys.argv[1], encoding="utf-8").read()
# The document's times are local wall times.
now = (time.time() + time.localtime().tm_gmtoff) / 86400.0 + 25569.0
# Recurring alarms ring at their time of day: from 6 hours after now on, ten
# minutes apart, none rings during the runs.
alarms = "".join(
    f"<AlarmInfo><Title>Alarm {i}</Title>"
    f"<Time>{int(now) + 1 + i + (now + 0.25 + i / 144.0) % 1.0}</Time>"
    f"<Occurence><Kind>{1 + i % 4}</Kind><Days Sunday=\"1\" Monday=\"1\" Tuesday=\"1\" "
    f"Wednesday=\"1\" Thursday=\"1\" Friday=\"1\" Saturday=\"1\"/></Occurence></AlarmInfo>"
    for i in range(20))
zones = ["Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Sydney", "Europe/London",
         "America/Los_Angeles", "Asia/Kolkata", "America/Sao_Paulo", "Africa/Cairo", "Pacific/Auckland"]
clocks = "".join(f"<Clock><TimeZone>{z}</TimeZone><Caption>{z.split('/')[1]}</Caption></Clock>"
                 for z in zones)
text = text.replace("<Alarm/>", f"<Alarm>{alarms}</Alarm>")
text = text.replace("<WorldTime/>", f"<WorldTime>{clocks}</WorldTime>")
text = text.replace("<LastTimeSync>0</LastTimeSync>", f"<LastTimeSync>{now}</LastTimeSync>")
if sys.argv[3] == "1":
    text = text.replace("<WorkTime/>",
        "<WorkTime><Project><Title>Running</Title><Kind>0</Kind><MouseActivity>0</MouseActivity>"
        "<KeybActivity>0</KeybActivity><Status>1</Status><TimeWorked>0</TimeWorked>"
        "<TimeNow>0</TimeNow></Project></WorkTime>")
if sys.argv[4]:
    text = text.replace("<Autosave>1</Autosave>", f"<Autosave>{sys.argv[4]}</Autosave>")
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
}

# 1. Hidden in the tray: nothing counting, then a timer running.
idle_run() { # TITLE DATA_DIR [TIMER]
  "$brisken" minimize --data-dir "$2" >"$work/idle.log" 2>&1 &
  bpid=$!
  pids+=($bpid)
  # A timer left running in a file is stopped at the start: TIMER is started
  # as a user would, here through the program's interface on the session bus.
  if [ -n "${3:-}" ]; then
    for _ in $(seq 50); do
      gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
        -m io.github.brisken.Brisken1.StartTimer "$3" >/dev/null 2>&1 && break
      sleep 0.2
    done
  fi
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

  awk -v c=$((c1 - c0)) -v hz="$ticks" -v s="$(switches_between "$s0" "$s1")" -v t0="$t0" -v t1="$t1" \
      -v rss="$rss" -v th="$threads" -v title="$1" -v by="$(switches_by_thread "$s0" "$s1")" 'BEGIN {
    el = t1 - t0
    printf "%s, over %.1f s (%d threads):\n", title, el, th
    printf "  CPU time        %.3f s  (%.4f %% of one core)\n", c / hz, 100 * c / hz / el
    printf "  wake-ups        %.3f per second (%d: %s)\n", s / el, s, by
    printf "  resident memory %.1f MB\n", rss / 1024
  }'
}
# A user's document is in the program's own form after its first save; a
# document written by another program is rewritten once, at the first
# autosave. The idle run uses the program's form, made by a start and an exit
# (which stops timers: the running one changes its document every minute anyway).
own_form() { # DATA_DIR
  "$brisken" minimize --data-dir "$1" >/dev/null 2>&1 &
  local p=$!
  sleep 3
  kill -TERM "$p"
  wait "$p" 2>/dev/null || true
}
make_document "$work/idle" 0
make_document "$work/running" 1
make_document "$work/running-nosave" 1 0
own_form "$work/idle"
idle_run "hidden, nothing counting (shipped document, 20 alarms, 10 clocks)" "$work/idle"
idle_run "hidden, one timer running" "$work/running" Running
idle_run "hidden, one timer running, autosave off" "$work/running-nosave" Running

# 2. Start to main window shown, as the median of nine starts (a shared
# machine's speed varies from second to second): from the
# program's start to its first drawing into its main window, as seen by
# wait_window (built with the benchmarks), which watches the display without
# polling it. With a session bus, as on a desktop, and without one (libdbus
# then starts dbus-launch first); beside it a bare Qt window (bare_window)
# shows what the toolkit alone costs here.
start_times() { # TITLE COMMAND...
  local title=$1 times=() i start drawn bpid
  shift
  for i in $(seq 9); do
    rm -rf "$work/runtime"/*
    coproc watch { exec "$tools/wait_window" Brisken; }
    read -r _ <&"${watch[0]}" # watching
    start=$(date +%s%N)
    "$@" >"$work/start.log" 2>&1 &
    bpid=$!
    read -r -t 30 drawn <&"${watch[0]}" || { echo "no window within 30 s"; exit 1; }
    wait "$watch_PID" 2>/dev/null || true
    times+=($(((drawn - start) / 1000000)))
    kill "$bpid"
    wait "$bpid" 2>/dev/null || true
    sleep 0.3
  done
  echo "start to main window drawn, $title: median $(printf '%s\n' "${times[@]}" | sort -n |
    sed -n 5p) ms (runs: $(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' '))"
}
start_times "without a session bus" env -u DBUS_SESSION_BUS_ADDRESS "$brisken" --data-dir "$work/data"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
pids+=("$(echo "$bus" | sed -n 2p)")
DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p) \
  start_times "with a session bus" "$brisken" --data-dir "$work/data"
start_times "a bare Qt window" "$tools/bare_window"
