#!/usr/bin/env bash
# configure.sh BUILD_DIR test|run|bench: configures a build tree the way the
# README commands do. "test" builds everything with sanitizers and fuzz targets;
# "bench" builds the benchmarks optimised, without sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
kind=$2
common=(-G Ninja -DCMAKE_CXX_COMPILER=clang++-14)
if [ "$kind" = test ]; then
  args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DBRISKEN_SANITIZE=ON
        -DBRISKEN_FUZZ=ON -DBRISKEN_TESTS=ON -DBRISKEN_BENCHMARKS=ON)
elif [ "$kind" = bench ]; then
  args=(-DCMAKE_BUILD_TYPE=Release -DBRISKEN_SANITIZE=OFF -DBRISKEN_FUZZ=OFF
        -DBRISKEN_TESTS=OFF -DBRISKEN_BENCHMARKS=ON)
else
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISKEN_SANITIZE=OFF -DBRISKEN_FUZZ=OFF
        -DBRISKEN_TESTS=OFF -DBRISKEN_BENCHMARKS=OFF)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${common[@]}" "${args[@]}" >/dev/null
else
  cmake -S . -B "$build" "${args[@]}" >/dev/null
fi
