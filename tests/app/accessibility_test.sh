#!/usr/bin/env bash
# The program on the accessibility bus, used by keyboard alone: starts a
# private session bus with the accessibility bus in it (at-spi2-core), the
# program with its bridge on, and walks it from Python (atspi_walk.py).
# Usage: accessibility_test.sh BRISKEN [THEME]: THEME is the Theme setting to
# walk in (4: high contrast); the screen's scale comes from QT_SCALE_FACTOR.
set -euo pipefail
brisken=$1
theme=${2:-}
here=$(dirname "$0")
source "$here/../support/testlib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip_for_missing "at-spi2-core is missing"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
  || skip_for_missing "Python's Atspi bindings (gir1.2-atspi-2.0, python3-gi) are missing"
command -v xdotool >/dev/null || skip_for_missing "xdotool is missing"
[ -n "${DISPLAY:-}" ] || skip_for_missing "needs an X display (DISPLAY is not set)"

# A bus of its own, so that the accessibility bus and its registry are this test's.
if [ -z "${BRISKEN_A11Y_BUS:-}" ]; then
  export BRISKEN_A11Y_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi

# The sound server of the test run stays reachable from the runtime folder of the walk.
if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/pulse/native" ]; then
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
fi
work=$(mktemp -d /tmp/brisken-a11y-XXXXXX)
chmod 700 "$work"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$work/data"
mkdir -p "$data" "$work/shots"
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
program_log="$work/brisken.log"
bpid=
lpid=
cleanup() {
  [ -n "$bpid" ] && kill "$bpid" 2>/dev/null || true
  [ -n "$lpid" ] && kill "$lpid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${BRISKEN_A11Y_KEEP:-}" ] && cp -r "$work/shots" "$BRISKEN_A11Y_KEEP" || true
  rm -rf "$work"
}
trap cleanup EXIT

# A timer, a world clock, and an alarm that rings 45 s after the start.
/usr/bin/python3 - "$BRISKEN_ASSETS_DIR/Config.xml" "$data/Config.xml" "$theme" <<'PY'
import datetime, sys
text = open(sys.argv[1], encoding="utf-8").read()
if sys.argv[3]:
    text = text.replace("<Theme>1</Theme>", f"<Theme>{sys.argv[3]}</Theme>")
at = datetime.datetime.now() + datetime.timedelta(seconds=45)
days = (at - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
text = text.replace("<WorkTime/>", "<WorkTime><Project><Title>Report</Title><Kind>0</Kind>"
                    "<MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity>"
                    "<Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow>"
                    "</Project></WorkTime>")
text = text.replace("<WorldTime/>", "<WorldTime><Clock><Caption>Tokyo</Caption>"
                    "<TimeZone>Asia/Tokyo</TimeZone></Clock></WorldTime>")
text = text.replace("<Alarm/>", f"<Alarm><AlarmInfo><Title>Tea</Title><Time>{days:.10f}</Time>"
                    "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>")
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
lpid=$!
"$brisken" --data-dir "$data" >>"$program_log" 2>&1 &
bpid=$!
/usr/bin/python3 "$here/atspi_walk.py" "$work/shots" || fail "the walk found the faults above"
kill -0 "$bpid" 2>/dev/null || fail "the program ended during the walk"
echo "PASS"
