#!/usr/bin/env bash
# Publishing N new sessions (default 1,000) with `brisken-cli publish` to a
# Radicale server on loopback: the whole command's time, and the connections
# the server accepted for it. Usage: publish_bench.sh [BRISKEN_CLI] [N]
set -euo pipefail
cli=${1:-build-bench/bin/brisken-cli}
n=${2:-1000}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat > "$work/config" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[rights]
type = authenticated
[storage]
filesystem_folder = $work/store
[logging]
level = info
CONF
radicale --config "$work/config" 2> "$work/log" &
server=$!
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
curl -s -o /dev/null -X MKCOL "http://127.0.0.1:$port/bob/"
curl -s -o /dev/null -X MKCALENDAR "http://127.0.0.1:$port/bob/work/"
mkdir -p "$work/data"
python3 - "$work/data/Config.xml" "$n" <<'PY'
import sys
n = int(sys.argv[2])
sessions = "".join(
    f"<ASession><Started>{45000 + i * 0.5:.6f}</Started><Finished>{45000 + i * 0.5 + 0.04:.6f}</Finished></ASession>"
    for i in range(n))
open(sys.argv[1], "w").write(
    "<Config><Configuration><ComputerName>bench</ComputerName></Configuration><WorkTime>"
    f"<Project><Title>Report</Title><WorkSessions>{sessions}</WorkSessions></Project>"
    "</WorkTime></Config>")
PY
start=$(date +%s.%N)
"$cli" --data-dir "$work/data" publish "http://127.0.0.1:$port/bob/work/"
end=$(date +%s.%N)
# The server serves each connection on a thread of its own.
connections=$(grep "received from" "$work/log" | grep -v curl |
  sed -n 's/.*\(Thread-[0-9]*\).*/\1/p' | sort -u | wc -l)
echo "published $n sessions in $(python3 -c "print(round($end - $start, 2))") s"
echo "connections the server served it on: $connections"
