#!/usr/bin/env bash
# Installs what is missing, then builds and tests with both compilers: clang
# with AddressSanitizer and UndefinedBehaviorSanitizer (every target, every
# test), and g++ (every target; the core and packaging tests). Warnings are errors in both.
# The environment the tests run with is set by the build (cmake/BriskenCommon.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test

build=${BRISKEN_TEST_BUILD:-build-test}
gcc_build=${BRISKEN_GCC_BUILD:-build-gcc}
bash scripts/configure.sh "$build" test
cmake --build "$build" -j"$(nproc)"
bash scripts/configure.sh "$gcc_build" gcc
cmake --build "$gcc_build" -j"$(nproc)"

source scripts/test-services.sh
trap stop_test_services EXIT
start_test_services

# A private session bus for the tests that talk D-Bus. The g++ build's core
# tests first, so the full run's summary ends the output.
status=0
dbus-run-session -- ctest --test-dir "$gcc_build" -L "core|packaging" --output-on-failure -j"$(nproc)" \
  --timeout 600 || status=1
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 \
  || status=1
exit $status
