#!/usr/bin/env bash
# End-to-end checks of the running program on the X display, with a tray host.
# Usage: e2e_test.sh BRISKEN X11_CLOSE_WINDOW SCENARIO
# Each run has its own runtime, config and data folders: no real user file is touched.
set -euo pipefail
brisken=$1
closer=$2
scenario=$3

source "$(dirname "$0")/../support/testlib.sh"
for tool in xdotool xwininfo xdpyinfo trayer; do
  command -v "$tool" >/dev/null || skip_for_missing "$tool is missing"
done
[ -n "${DISPLAY:-}" ] || skip_for_missing "needs an X display (DISPLAY is not set)"
xdpyinfo >/dev/null 2>&1 || skip_for_missing "needs an X display (cannot connect to $DISPLAY)"

work=$(mktemp -d /tmp/brisken-e2e-XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$work/data"
# The program runs for seconds only; leak reports belong to the unit tests.
export ASAN_OPTIONS=detect_leaks=0
bpid=
tpid=

cleanup() {
  [ -n "$bpid" ] && kill "$bpid" 2>/dev/null || true
  [ -n "$tpid" ] && kill "$tpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

program_log="$work/brisken.log"

start_brisken() {
  "$brisken" "$@" --data-dir "$data" >>"$work/brisken.log" 2>&1 &
  bpid=$!
}

start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 \
    --expand false >/dev/null 2>&1 &
  tpid=$!
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# The program's windows are all named "Brisken" with the class "brisken": the
# main window is the big one, the tray icon the small one embedded in the
# tray, a popup menu the one in between.
find_window() {
  local want=$1 id w
  while read -r id w; do
    if { [ "$want" = main ] && [ "$w" -ge 500 ]; } || { [ "$want" = icon ] && [ "$w" -lt 64 ]; } ||
       { [ "$want" = menu ] && [ "$w" -ge 64 ] && [ "$w" -lt 500 ]; }; then
      viewable "$id" && { echo "$id"; return 0; }
    fi
  done < <(xwininfo -root -tree 2>/dev/null \
             | awk '/"Brisken": \("brisken" "Brisken"\)/ { split($5, g, "x"); print $1, g[1] }')
  return 1
}
main_shown() { find_window main >/dev/null; }
# A minimized window on a display without a window manager is made but not mapped.
made_main() {
  xwininfo -root -tree 2>/dev/null | awk '/"Brisken": \("brisken" "Brisken"\)/ { split($5, g, "x"); if (g[1] >= 500) { print $1; found = 1; exit } } END { exit !found }'
}
main_made() { made_main >/dev/null; }
menu_shown() { find_window menu >/dev/null; }
menu_hidden() { ! menu_shown; }
main_hidden() { ! find_window main >/dev/null; }
icon_docked() { find_window icon >/dev/null; }
running() { kill -0 "$bpid" 2>/dev/null; }
ended() { ! kill -0 "$bpid" 2>/dev/null; }

click() {
  local id=$1 button=$2 X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$button"
}

# wait_exit: the program must end by itself, with status 0.
wait_exit() {
  wait_for 20 ended || fail "the program did not end"
  local rc=0
  wait "$bpid" || rc=$?
  bpid=
  [ "$rc" -eq 0 ] || fail "exit status $rc"
}

saved() {
  [ -f "$data/Backup.xml" ] || fail "no save on exit (Backup.xml missing)"
  grep -q '^Width=' "$XDG_CONFIG_HOME/Corvanta/Brisken.conf" 2>/dev/null \
    || fail "window placement not saved"
}

case "$scenario" in
second-instance)
  # With a tray, close with MinimizeToTray hides; a second start brings the
  # first back and touches no file; SIGTERM saves and ends.
  start_tray
  start_brisken
  wait_for 30 main_shown || fail "main window not shown"
  wait_for 20 icon_docked || fail "tray icon did not dock"
  "$closer" "$(find_window main)"
  wait_for 10 main_hidden || fail "close did not hide the window"
  running || fail "close ended the program"
  before=$(sha256sum "$data/Config.xml")
  timeout 30 "$brisken" --data-dir "$data" >>"$work/brisken.log" 2>&1 \
    || fail "second start did not end at once with status 0"
  wait_for 10 main_shown || fail "second start did not bring the window back"
  [ "$(sha256sum "$data/Config.xml")" = "$before" ] || fail "second start changed Config.xml"
  [ ! -e "$data/Backup.xml" ] || fail "second start wrote Backup.xml"
  kill -TERM "$bpid"
  wait_exit
  saved
  ;;
tray-exit)
  # The tray host starts after the program; the icon still docks, and the tray
  # menu's Exit saves and ends.
  start_brisken
  wait_for 30 main_shown || fail "main window not shown"
  start_tray
  wait_for 20 icon_docked || fail "tray icon did not dock"
  # Right button: the tray menu; "x" is the access key of its "E&xit". A slow
  # (sanitizer) build may show the menu late, so try a few times.
  for _ in 1 2 3; do
    click "$(find_window icon)" 3
    sleep 1.5
    xdotool key x
    wait_for 8 ended && break
    xdotool key Escape
  done
  wait_exit
  saved
  ;;
minimize-start)
  # "minimize" with MinimizeOnStartup on (as shipped): only the tray icon; a
  # click on it shows the window.
  start_tray
  start_brisken minimize
  wait_for 20 icon_docked || fail "tray icon did not dock"
  sleep 2
  running || fail "the program ended"
  main_hidden || fail "main window shown despite minimize"
  click "$(find_window icon)" 1
  wait_for 10 main_shown || fail "a click on the tray icon did not show the window"
  kill -INT "$bpid"
  wait_exit
  saved
  ;;
tray-timer)
  # Started hidden, as autostart does: a timer started from the tray menu
  # before the window was ever shown keeps running through the first showing,
  # and its time is a session in the file at the end.
  mkdir -p "$data"
  sed 's|<WorkTime/>|<WorkTime><Project><Title>Report</Title><Kind>0</Kind><MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity><Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project></WorkTime>|' \
    "$BRISKEN_ASSETS_DIR/Config.xml" >"$data/Config.xml"
  start_tray
  start_brisken minimize
  wait_for 20 icon_docked || fail "tray icon did not dock"
  sleep 2
  # Right button: the tray menu; its second item is the timer, after "Main Window".
  click "$(find_window icon)" 3
  wait_for 10 menu_shown || fail "the tray menu did not open"
  xdotool key Down Down Return
  wait_for 10 menu_hidden || fail "the tray menu did not close"
  main_hidden || fail "main window shown despite minimize"
  click "$(find_window icon)" 1
  wait_for 10 main_shown || fail "a click on the tray icon did not show the window"
  sleep 3
  kill -TERM "$bpid"
  wait_exit
  python3 - "$data/Config.xml" <<'PY' || fail "the timer's time is not in the file"
import sys, xml.etree.ElementTree as ET
project = ET.parse(sys.argv[1]).getroot().find("WorkTime/Project")
sessions = project.findall("WorkSessions/ASession")
assert project.findtext("Status") == "0", "still running"
assert len(sessions) == 1, f"{len(sessions)} sessions"
seconds = (float(sessions[0].findtext("Finished")) - float(sessions[0].findtext("Started"))) * 86400
total = int(project.findtext("TimeNow"))
# At least the 3 s it ran after the showing, give or take the rounding of a
# day fraction to a second.
assert seconds > 2.99 and abs(seconds - total) < 1, f"session {seconds:.3f} s, total {total} s"
PY
  ;;
no-tray)
  # No tray on this desktop: a minimized start still makes the window, and
  # close ends the program with the usual save. Then a tray that goes away
  # while the window is hidden in it brings the window back.
  start_brisken minimize
  wait_for 30 main_made || fail "a minimized start without a tray made no window"
  "$closer" "$(made_main)"
  wait_exit
  saved
  start_tray
  start_brisken minimize
  wait_for 20 icon_docked || fail "tray icon did not dock"
  sleep 1
  main_made && fail "the window was made despite minimize and a tray"
  kill "$tpid"
  wait "$tpid" 2>/dev/null || true
  tpid=
  wait_for 20 main_made || fail "the tray went away and the window did not come back"
  "$closer" "$(made_main)"
  wait_exit
  ;;
fatal-error)
  # Neither Config.xml nor Backup.xml can be read: the "Fatal error" box, then
  # the program ends without a main window and leaves both files as they were.
  mkdir -p "$data"
  echo 'not xml' >"$data/Config.xml"
  echo '<Other/>' >"$data/Backup.xml"
  before=$(cat "$data/Config.xml" "$data/Backup.xml" | sha256sum)
  start_brisken
  box() { xdotool search --onlyvisible --name '^Fatal error$' 2>/dev/null | head -1; }
  wait_for 30 box || fail "no Fatal error box"
  main_hidden || fail "main window shown despite the error"
  "$closer" "$(box)"
  wait_for 20 ended || fail "the program did not end"
  rc=0
  wait "$bpid" || rc=$?
  bpid=
  [ "$rc" -ne 0 ] || fail "ended with status 0 after a fatal error"
  [ "$(cat "$data/Config.xml" "$data/Backup.xml" | sha256sum)" = "$before" ] \
    || fail "the unreadable files were changed"
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "PASS: $scenario"
