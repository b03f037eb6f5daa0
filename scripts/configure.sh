#!/usr/bin/env bash
# configure.sh BUILD_DIR test|gcc|run|bench: configures a build tree the way
# the README commands do. "test": clang with sanitizers, fuzz targets and
# warnings as errors; "gcc": g++ with warnings as errors, every target, no
# sanitizers; "bench": the benchmarks optimised; "run": the program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
kind=$2
compiler=clang++-14
case $kind in
  test)
    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DBRISKEN_SANITIZE=ON
          -DBRISKEN_FUZZ=ON -DBRISKEN_TESTS=ON -DBRISKEN_BENCHMARKS=ON -DBRISKEN_WERROR=ON) ;;
  gcc)
    compiler=g++
    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0" -DBRISKEN_SANITIZE=OFF
          -DBRISKEN_FUZZ=OFF -DBRISKEN_TESTS=ON -DBRISKEN_BENCHMARKS=ON -DBRISKEN_WERROR=ON) ;;
  bench)
    args=(-DCMAKE_BUILD_TYPE=Release -DBRISKEN_SANITIZE=OFF -DBRISKEN_FUZZ=OFF
          -DBRISKEN_TESTS=OFF -DBRISKEN_BENCHMARKS=ON -DBRISKEN_WERROR=OFF) ;;
  run)
    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISKEN_SANITIZE=OFF -DBRISKEN_FUZZ=OFF
          -DBRISKEN_TESTS=OFF -DBRISKEN_BENCHMARKS=OFF -DBRISKEN_WERROR=OFF) ;;
  *)
    echo "usage: configure.sh BUILD_DIR test|gcc|run|bench" >&2
    exit 2 ;;
esac
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=$compiler "${args[@]}" >/dev/null
else
  cmake -S . -B "$build" "${args[@]}" >/dev/null
fi
