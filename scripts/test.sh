#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BRISKEN_TEST_BUILD:-build-test}
bash scripts/configure.sh "$build" test
cmake --build "$build" -j"$(nproc)"

source scripts/test-services.sh
start_test_services
trap stop_test_services EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# We run as root, where setting the clock would succeed: every test run of the
# program sets the clock through the fake setter, and asks a loopback port
# instead of the public time server.
export BRISKEN_CLOCK_SETTER=fake
export BRISKEN_TIME_SERVER=127.0.0.1:9
# A private session bus for the tests that talk D-Bus.
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
