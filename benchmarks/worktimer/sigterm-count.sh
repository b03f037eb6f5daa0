#!/usr/bin/env bash
# sigterm-count.sh [BRISKEN_BINARY]: starts Brisken hidden with one running
# work timer, lets it run DURATION seconds (default 600), ends it with SIGTERM
# as a desktop session's end does, and compares the seconds the timer counted
# with the wall-clock time the program ran. It also checks that the session
# recorded at exit holds the same seconds as the total.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary=${1:-build/bin/brisken}
duration=${DURATION:-600}
[ -x "$binary" ] || { echo "no program at $binary (build the brisken target first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
python3 - "$work/data/Config.xml" assets/Config.xml <<'PY'
import sys, re
text = open(sys.argv[2], encoding='utf-8').read()
project = ('<WorkTime><Project><Title>Benchmark</Title><Kind>0</Kind>'
           '<MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity>'
           '<Status>1</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow>'
           '<ProgramsRunning/><ProgramsNotRunning/><WorkSessions/></Project></WorkTime>')
text = re.sub(r'<WorkTime\s*/>|<WorkTime>.*?</WorkTime>', project, text, count=1, flags=re.S)
text = re.sub(r'<MinimizeOnStartup>\d+</MinimizeOnStartup>',
              '<MinimizeOnStartup>1</MinimizeOnStartup>', text)
text = re.sub(r'<Autosave>\d+</Autosave>', '<Autosave>0</Autosave>', text)
open(sys.argv[1], 'w', encoding='utf-8').write(text)
PY

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
start=$(date +%s.%N)
"$binary" minimize --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
sleep "$duration"
term=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" || true

python3 - "$work/data/Config.xml" "$start" "$term" <<'PY'
import sys, re
text = open(sys.argv[1], encoding='utf-8').read()
start, term = float(sys.argv[2]), float(sys.argv[3])
total = int(re.search(r'<TimeNow>(-?\d+)</TimeNow>', text).group(1))
status = int(re.search(r'<Status>(-?\d+)</Status>', text).group(1))
sessions = re.findall(r'<ASession><Started>([^<]+)</Started><Finished>([^<]+)</Finished></ASession>', text)
elapsed = term - start
print(f"wall-clock time from start to SIGTERM: {elapsed:.3f} s")
print(f"seconds counted (TimeNow):             {total}")
print(f"difference:                            {total - elapsed:+.3f} s")
ok = abs(total - elapsed) <= 1.0
if len(sessions) == 1:
    length = (float(sessions[0][1]) - float(sessions[0][0])) * 86400
    print(f"session recorded at exit:              {length:.3f} s")
    ok = ok and abs(length - total) < 0.5
else:
    print(f"sessions recorded at exit:             {len(sessions)} (expected 1)")
    ok = False
print(f"state saved:                           Status {status}")
print("within 1 s: yes" if ok else "within 1 s: NO")
sys.exit(0 if ok else 1)
PY
