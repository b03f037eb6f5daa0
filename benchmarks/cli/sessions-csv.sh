#!/usr/bin/env bash
# Times `brisken-cli sessions --csv` on a large document (50 projects with 2,000
# sessions each, 200 alarms, 100 clocks), beside `brisken-cli timers`, which
# loads the same document and prints 50 lines: the cost of the load alone.
# Usage: sessions-csv.sh BUILD_DIR
set -euo pipefail
build=${1:-build-bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/Config.xml" <<'PY'
import sys
out = ["<Config><WorkTime>"]
for p in range(50):
    out.append(f"<Project><Title>Project {p}, \"quoted\"</Title><Kind>0</Kind><Status>0</Status>"
               f"<TimeWorked>0</TimeWorked><TimeNow>3600000</TimeNow><WorkSessions>")
    for s in range(2000):
        start = 45000.0 + s * 0.75 + p / 97.0
        out.append(f"<ASession><Started>{start:.15g}</Started><Finished>{start + 0.0208333333333333:.15g}</Finished></ASession>")
    out.append("</WorkSessions></Project>")
out.append("</WorkTime><Alarm>")
for a in range(200):
    out.append(f"<AlarmInfo><Title>Alarm {a}</Title><Time>{46000.3125 + a}</Time><Occurence><Kind>{a % 5}</Kind>"
               "<Days Sunday=\"0\" Monday=\"1\" Tuesday=\"0\" Wednesday=\"0\" Thursday=\"0\" Friday=\"1\" Saturday=\"0\"/></Occurence></AlarmInfo>")
out.append("</Alarm><WorldTime>")
for c in range(100):
    out.append(f"<Clock><TimeZone>Europe/Berlin</TimeZone><Caption>Clock {c}</Caption></Clock>")
out.append("</WorldTime></Config>\r\n")
open(sys.argv[1], "w").write("".join(out))
PY
cli="$build/bin/brisken-cli"
lines=$("$cli" --data-dir "$dir" sessions --csv | wc -l)
echo "rows (with header): $lines"
TIMEFORMAT="%R s elapsed, %U s user, %S s system"
for command in "sessions --csv" timers; do
  echo "brisken-cli $command:"
  for _ in 1 2 3 4 5; do
    # shellcheck disable=SC2086 # the command's words
    time "$cli" --data-dir "$dir" $command >/dev/null
  done
done
