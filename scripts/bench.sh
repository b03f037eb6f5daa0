#!/usr/bin/env bash
# Builds the benchmarks optimised and runs the ones named (all when none is named):
#   bash scripts/bench.sh [bench_name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BRISKEN_BENCH_BUILD:-build-bench}
bash scripts/configure.sh "$build" bench
cmake --build "$build" -j"$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(find "$build/benchmarks" -maxdepth 1 -type f -executable -printf '%f\n' | sort)
fi
for b in "${names[@]}"; do
  echo "== $b"
  "$build/benchmarks/$b"
done
