#!/usr/bin/env bash
# The program as a native Wayland client of a real compositor: sway, headless,
# without a bar (so without a tray), run as an ordinary user as sway demands.
# A minimized start shows the window (with the application id as its app id),
# and an automatic timer that needs keyboard activity counts while wtype types,
# up to the 15 s activity window after the last key.
# Usage: wayland_e2e_test.sh BRISKEN
set -euo pipefail
brisken=$1

source "$(dirname "$0")/../support/testlib.sh"
for tool in sway swaymsg wtype setpriv python3; do
  command -v "$tool" >/dev/null || skip_for_missing "$tool is missing"
done

work=$(mktemp -d /tmp/brisken-wayland-XXXXXX)
chmod 755 "$work"
home="$work/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
echo 'output HEADLESS-1 resolution 1280x800' >"$home/sway.conf"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
data="$work/data"
mkdir -p "$data" "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
program_log="$work/brisken.log"
spid= bpid= sleeper=

cleanup() {
  [ -n "$bpid" ] && kill "$bpid" 2>/dev/null || true
  [ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null || true
  [ -n "$spid" ] && kill -- "-$spid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

setsid "${as_user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$home/sway.conf" >"$work/sway.log" 2>&1 &
spid=$!
socket() { ls "$home"/run/wayland-* 2>/dev/null | grep -v lock | head -1; }
wait_for 30 socket || { cat "$work/sway.log"; fail "sway did not start"; }
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(socket)
ipc() { ls "$home"/run/sway-ipc.*.sock 2>/dev/null | head -1; }
wait_for 10 ipc || fail "sway has no IPC socket"
export SWAYSOCK
SWAYSOCK=$(ipc)

# An automatic timer that counts while "sleep" runs and the keyboard is used.
sleep 600 &
sleeper=$!
sed 's|<WorkTime/>|<WorkTime><Project><Title>Typing</Title><Kind>1</Kind><ProgramsRunning><Name>sleep</Name></ProgramsRunning><MouseActivity>0</MouseActivity><KeybActivity>1</KeybActivity><Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow></Project></WorkTime>|' \
  "$BRISKEN_ASSETS_DIR/Config.xml" >"$data/Config.xml"

# The program runs for half a minute only; leak reports belong to the unit tests.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/runtime" \
  XDG_CONFIG_HOME="$work/config" DISPLAY= \
  "$brisken" minimize --data-dir "$data" >>"$program_log" 2>&1 &
bpid=$!

# A minimized start without a tray shows the window, under the application id.
shown() { swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "io.github.brisken.Brisken"'; }
wait_for 30 shown || fail "no window with the app id io.github.brisken.Brisken (minimized start, no tray)"

# Idle first: nothing counts. Then about 5 s of typing, then the activity window.
sleep 4
typing_started=$SECONDS
wtype -d 200 xxxxxxxxxxxxxxxxxxxxxxxxx
typing_seconds=$((SECONDS - typing_started))
sleep 20
kill -TERM "$bpid"
wait_for 20 bash -c "! kill -0 $bpid 2>/dev/null" || fail "the program did not end"
rc=0
wait "$bpid" || rc=$?
bpid=
[ "$rc" -eq 0 ] || fail "exit status $rc"

python3 - "$data/Config.xml" "$typing_seconds" <<'PY' || fail "the typing was not counted"
import sys, xml.etree.ElementTree as ET
project = ET.parse(sys.argv[1]).getroot().find("WorkTime/Project")
counted = int(project.findtext("TimeNow"))
typed = int(sys.argv[2])
# The typing and the 15 s window after its last key, give or take the seconds
# at either end.
expected = typed + 15
print(f"typed for about {typed} s, counted {counted} s (due: about {expected} s)")
assert abs(counted - expected) <= 3, f"counted {counted} s"
PY
echo "PASS"
