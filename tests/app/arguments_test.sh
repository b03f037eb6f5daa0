#!/usr/bin/env bash
# The program's own command line: help and version print and end without a
# display and without touching any data; a mistake is refused with the usage.
# Usage: arguments_test.sh BRISKEN
set -euo pipefail
brisken=$1
source "$(dirname "$0")/../support/testlib.sh"

work=$(mktemp -d /tmp/brisken-args-XXXXXX)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

for args in "--help" "minimize --help" "-h --data-dir $work/data"; do
  # shellcheck disable=SC2086
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$brisken" $args) \
    || fail "brisken $args did not end with status 0"
  grep -q '^Usage: brisken \[minimize\] \[--hidden\] \[--data-dir DIR\]' <<<"$out" \
    || fail "brisken $args printed no usage: $out"
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$brisken" --version) || fail "--version failed"
[ "$out" = "brisken 1.2" ] || fail "--version printed: $out"
[ ! -e "$work/data" ] && [ ! -e "$work/config/Brisken" ] || fail "help or version touched data"

rc=0
err=$(QT_QPA_PLATFORM=offscreen timeout 20 "$brisken" --data-dir "$work/data" --bogus 2>&1 >/dev/null) || rc=$?
[ "$rc" -eq 2 ] || fail "an unknown option ended with status $rc, not 2"
grep -q 'unknown argument "--bogus"' <<<"$err" || fail "no reason given: $err"
grep -q '^Usage: brisken' <<<"$err" || fail "no usage given: $err"
[ ! -e "$work/data" ] || fail "a refused start made the data folder"
echo "PASS"
