#!/usr/bin/env bash
# What a test does when a service it needs is missing: skipped with its reason
# when ctest runs by hand, failed in the test command's run; and the test
# command's services that do not start fail the run with their reason.
# Usage: needs_test.sh SOURCE_DIR SOUND_TEST_PROGRAM
set -uo pipefail
src=$1
sound_test=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u BRISKEN_TEST_NEEDS PULSE_SERVER=unix:/nonexistent/brisken "$sound_test" 2>&1)
[ $? -eq 77 ] || fail "by hand, a missing sound server must skip: $out"
grep -q "SKIP: needs a sound server" <<<"$out" || fail "no reason given: $out"

out=$(BRISKEN_TEST_NEEDS=required PULSE_SERVER=unix:/nonexistent/brisken "$sound_test" 2>&1)
status=$?
[ $status -ne 0 ] && [ $status -ne 77 ] || fail "in the test command, a missing sound server must fail ($status): $out"
grep -q "FAIL: needs a sound server" <<<"$out" || fail "no reason given: $out"

# A sound server that does not start: the services fail, saying why.
stubs=$(mktemp -d /tmp/brisken-needs-XXXXXX)
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\necho "E: no sound for you" >&2\nexit 1\n' >"$stubs/pulseaudio"
chmod +x "$stubs/pulseaudio"
out=$(
  PATH="$stubs:$PATH"
  source "$src/scripts/test-services.sh"
  trap stop_test_services EXIT
  start_test_services 2>&1 && echo "STARTED"
)
grep -q STARTED <<<"$out" && fail "the services started without a sound server: $out"
grep -q "PulseAudio did not start" <<<"$out" || fail "no reason given: $out"
grep -q "no sound for you" <<<"$out" || fail "the server's own words are not shown: $out"
echo "PASS"
