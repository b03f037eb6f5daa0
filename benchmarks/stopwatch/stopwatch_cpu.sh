#!/usr/bin/env bash
# CPU use of the stopwatch window on a virtual X display, in each of its states
# (goal while live: under 1.5 % of one core), and of a bare widget of the
# display's size repainted as often, for comparison. Builds what it needs optimised.
#   bash benchmarks/stopwatch/stopwatch_cpu.sh [SECONDS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
build=${BRISKEN_BENCH_BUILD:-build-bench}
bash scripts/configure.sh "$build" bench
cmake --build "$build" --target stopwatch_live -j2 >/dev/null

display=
for n in $(seq 120 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

for mode in live held stopped hidden bare; do
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb BRISKEN_ASSETS_DIR="$build/share/brisken" \
    "$build/benchmarks/tools/stopwatch_live" "$mode" "$seconds"
done
