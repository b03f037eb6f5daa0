#!/usr/bin/env bash
# The running program driven from outside, on a session bus of its own
# (dbus-run-session): gdbus as another client, brisken-cli as a user runs it,
# activation from a service file, followers, and the program going away.
# Usage: remote_test.sh BRISKEN BRISKEN_CLI SCENARIO
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
brisken=$(readlink -f "$1")
cli=$(readlink -f "$2")
scenario=$3
for tool in dbus-run-session gdbus python3; do
  command -v "$tool" >/dev/null || skip_for_missing "$tool is missing"
done

# Inside the private bus: the scenario itself.
if [ "${BRISKEN_REMOTE_TEST_BUS:-}" != "$scenario" ]; then
  export BRISKEN_REMOTE_TEST_BUS=$scenario
  exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d /tmp/brisken-remote-XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$work/data"
mkdir -p "$data"
# The program runs for seconds only; leak reports belong to the unit tests.
export ASAN_OPTIONS=detect_leaks=0
# Never a window on anybody's screen.
export QT_QPA_PLATFORM=offscreen
bpid=
cleanup() {
  [ -n "$bpid" ] && kill "$bpid" 2>/dev/null || true
  pkill -f "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

program_log="$work/brisken.log"

# A document with a manual timer "Report" (10 minutes so far), an automatic
# one "Drawing" and a one-time alarm "Tea".
sed 's|<WorkTime/>|<WorkTime><Project><Title>Report</Title><Kind>0</Kind><MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>600</TimeNow></Project><Project><Title>Drawing</Title><Kind>1</Kind><MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project></WorkTime>|' \
  "$BRISKEN_ASSETS_DIR/Config.xml" >"$data/Config.xml"

bus() { gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken -m "io.github.brisken.Brisken1.$1" "${@:2}"; }
serving() { gdbus introspect --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken >/dev/null 2>&1; }
start_brisken() {
  "$brisken" --hidden --data-dir "$data" >>"$work/brisken.log" 2>&1 &
  bpid=$!
  wait_for 60 serving || fail "the program does not serve on the bus"
}
stop_brisken() {
  kill -TERM "$bpid"
  wait_for 30 bash -c "! kill -0 $bpid 2>/dev/null" || fail "the program did not end"
  bpid=
}
# What the saved file says of a timer: "status total sessions adjustments".
saved_timer() {
  python3 - "$data/Config.xml" "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
for p in ET.parse(sys.argv[1]).getroot().findall("WorkTime/Project"):
    if p.findtext("Title") == sys.argv[2]:
        print(p.findtext("Status"), p.findtext("TimeNow"), len(p.findall("WorkSessions/ASession")),
              len(p.findall("WorkSessions/AAdjustment")))
PY
}
# Runs brisken-cli; its output in $out, its status in $rc.
run_cli() {
  rc=0
  out=$("$cli" --data-dir "$data" "$@" 2>&1) || rc=$?
}

case "$scenario" in
interface)
  # Another client (gdbus): the interface as introspected, calls that act,
  # bad calls refused by name with nothing changed, and the file at the end.
  start_brisken
  intro=$(gdbus introspect --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken)
  for member in 'ListTimers(out a(sbbxx) timers)' 'StartTimer(in  s title)' 'Status(out s json)' \
                'AddAlarm(in  s time,' 'TimerStopped(s title,' 'Changed()'; do
    grep -qF "$member" <<<"$intro" || fail "introspection lacks $member: $intro"
  done
  refused() {
    local name=$1
    shift
    local before answer
    before=$(bus ListTimers; bus ListAlarms)
    answer=$(bus "$@" 2>&1) && fail "$* was not refused"
    grep -q "io.github.brisken.Brisken1.Error.$name" <<<"$answer" || fail "$* gave: $answer"
    [ "$(bus ListTimers; bus ListAlarms)" = "$before" ] || fail "$* changed something"
  }
  refused UnknownTimer StartTimer Nope
  refused AutomaticTimer StartTimer Drawing
  refused InvalidTitle StartTimer "$(printf 'Re\tport')"
  refused InvalidTime AddAlarm 7.30 Tea once ''
  refused InvalidRepeat AddAlarm 07:30 Tea sometimes ''
  refused InvalidSound AddAlarm 07:30 Tea once relative.wav
  refused InvalidAmount BookTime Report -- -601
  refused NothingRinging Snooze
  bus StartTimer Report >/dev/null
  grep -q "('Report', false, true," <<<"$(bus ListTimers)" || fail "not running: $(bus ListTimers)"
  grep -q '"title":"Report"' <<<"$(bus Status)" || fail "status: $(bus Status)"
  sleep 2
  [ "$(bus ToggleTimer Report)" = "(false,)" ] || fail "toggle did not stop it"
  bus BookTime Report 1800 >/dev/null
  bus AddAlarm 23:59 Nightcap daily '' >/dev/null
  bus SetAlarmEnabled Nightcap false >/dev/null
  grep -q "('Nightcap', 'daily', '', false, false)" <<<"$(bus ListAlarms)" \
    || fail "alarm: $(bus ListAlarms)"
  stop_brisken
  read -r status total sessions adjustments <<<"$(saved_timer Report)"
  [ "$status" = 0 ] && [ "$sessions" = 1 ] && [ "$adjustments" = 1 ] \
    || fail "saved: $status $total $sessions $adjustments"
  [ "$total" -ge 2402 ] && [ "$total" -le 2410 ] || fail "saved total $total"
  grep -q '<Title>Nightcap</Title>' "$data/Config.xml" || fail "the alarm is not saved"
  grep -q '<Disabled>1</Disabled>' "$data/Config.xml" || fail "switched off is not saved"
  ;;
cli)
  # brisken-cli as a user runs it: without the program it reads the file and
  # says so; an acting command starts the program (the one beside it, as in a
  # build tree) and acts; refusals and wrong use have their exit statuses.
  run_cli status --json
  [ $rc = 0 ] && grep -q '"program_running":false' <<<"$out" || fail "status from the file: $out"
  run_cli start Report
  [ $rc = 0 ] || fail "start: $rc $out"
  serving || fail "start did not leave the program running"
  bpid=$(pgrep -f -- "--hidden --data-dir $data" | head -1)
  run_cli status --json
  grep -q '"program_running":true' <<<"$out" && grep -q '"title":"Report"' <<<"$out" \
    || fail "status: $out"
  run_cli start Nope
  [ $rc = 1 ] && grep -q "no work timer titled 'Nope'" <<<"$out" || fail "refusal: $rc $out"
  run_cli book Report 1h30
  [ $rc = 2 ] || fail "wrong use: $rc $out"
  run_cli book Report +1h30m
  [ $rc = 0 ] || fail "book: $rc $out"
  run_cli add-alarm 06:45 --title Gym --repeat mon,wed,fri
  [ $rc = 0 ] || fail "add-alarm: $rc $out"
  run_cli dismiss
  [ $rc = 1 ] && grep -q "No alarm is ringing" <<<"$out" || fail "dismiss: $rc $out"
  sleep 2 # a session of whole seconds: one of none leaves no row
  run_cli stop
  [ $rc = 0 ] && grep -q "Stopped: Report" <<<"$out" || fail "stop: $rc $out"
  stop_brisken
  read -r status total sessions adjustments <<<"$(saved_timer Report)"
  [ "$status" = 0 ] && [ "$sessions" = 1 ] && [ "$adjustments" = 1 ] \
    || fail "saved: $status $total $sessions $adjustments"
  grep -q '<Title>Gym</Title>' "$data/Config.xml" || fail "the alarm is not saved"
  # Gone, and reading keeps working without it.
  run_cli status
  [ $rc = 0 ] && grep -q "Brisken is not running" <<<"$out" || fail "status after: $out"
  ;;
activation)
  # A brisken-cli with no program beside it: the bus starts the program from
  # the service file it finds through XDG_DATA_DIRS; without one the command
  # cannot reach it (3) and says why. Each on a bus of its own, which reads
  # the service folders when it starts.
  mkdir -p "$work/bin" "$work/empty" "$work/share/dbus-1/services"
  cp "$cli" "$work/bin/brisken-cli"
  cli="$work/bin/brisken-cli"
  rc=0
  out=$(XDG_DATA_DIRS="$work/empty" dbus-run-session -- "$cli" --data-dir "$data" start Report 2>&1) \
    || rc=$?
  [ $rc = 3 ] && grep -q "cannot be reached" <<<"$out" || fail "without a service file: $rc $out"
  printf '[D-BUS Service]\nName=io.github.brisken.Brisken\nExec=%s --hidden --data-dir %s\n' \
    "$brisken" "$data" >"$work/share/dbus-1/services/io.github.brisken.Brisken.service"
  XDG_DATA_DIRS="$work/share" dbus-run-session -- bash -c '
    out=$("$0" --data-dir "$1" start Report 2>&1) || { echo "activated start: $out"; exit 1; }
    state=$(gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
      -m io.github.brisken.Brisken1.ListTimers) || { echo "not serving"; exit 1; }
    grep -q "(.Report., false, true," <<<"$state" || { echo "not running: $state"; exit 1; }
    sleep 2
    gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
      -m io.github.brisken.Brisken1.StopTimer Report >/dev/null
    pkill -TERM -f -- "--hidden --data-dir $1"
    for _ in $(seq 100); do pgrep -f -- "--hidden --data-dir $1" >/dev/null || exit 0; sleep 0.2; done
    echo "the program did not end"; exit 1' "$cli" "$data" >"$work/activation.log" 2>&1 \
    || fail "activation: $(cat "$work/activation.log")"
  read -r status total sessions adjustments <<<"$(saved_timer Report)"
  [ "$status" = 0 ] && [ "$sessions" = 1 ] || fail "saved: $status $total $sessions"
  ;;
follow)
  # Two followers at once hear every change, without asking in between; a
  # client that vanishes mid-call harms nothing; when the program ends, the
  # followers end too, saying so, with status 3.
  start_brisken
  "$cli" --data-dir "$data" status --follow --json >"$work/json.txt" 2>"$work/json.err" &
  f1=$!
  "$cli" --data-dir "$data" status --follow --waybar >"$work/waybar.txt" 2>"$work/waybar.err" &
  f2=$!
  lines() { wc -l <"$1"; }
  wait_for 20 bash -c "[ \$(wc -l <'$work/json.txt') -ge 1 ] && [ \$(wc -l <'$work/waybar.txt') -ge 1 ]" \
    || fail "the followers printed nothing"
  sleep 3
  [ "$(lines "$work/json.txt")" = 1 ] || fail "a line without a change: $(cat "$work/json.txt")"
  for _ in 1 2 3 4 5; do
    timeout 5 gdbus call --session -d io.github.brisken.Brisken -o /io/github/brisken/Brisken \
      -m io.github.brisken.Brisken1.ListTimers >/dev/null &
    kill -9 $! 2>/dev/null || true
  done
  run_cli start Report
  [ $rc = 0 ] || fail "start: $out"
  wait_for 10 grep -q '"class":"running"' "$work/waybar.txt" || fail "waybar: $(cat "$work/waybar.txt")"
  wait_for 10 grep -q '"title":"Report"' "$work/json.txt" || fail "json: $(cat "$work/json.txt")"
  run_cli stop Report
  wait_for 10 grep -q '"class":"idle"' "$work/waybar.txt" || fail "waybar: $(cat "$work/waybar.txt")"
  stop_brisken
  for f in $f1 $f2; do
    rc=0
    wait "$f" || rc=$?
    [ $rc = 3 ] || fail "a follower ended with $rc"
  done
  grep -q "Brisken has ended" "$work/json.err" || fail "no word of the end: $(cat "$work/json.err")"
  python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1])]' "$work/waybar.txt" \
    || fail "not one JSON object a line: $(cat "$work/waybar.txt")"
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "PASS: $scenario"
