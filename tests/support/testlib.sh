# Sourced by the shell tests: what they share.

# A test that cannot run here is skipped with its reason (CTest's skip code),
# except in the run of the test command, which provides everything
# (BRISKEN_TEST_NEEDS=required): there it fails.
skip_for_missing() {
  if [ "${BRISKEN_TEST_NEEDS:-}" = required ]; then
    echo "FAIL: $*, which the test command provides"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}

# wait_for SECONDS COMMAND...: polls until the command succeeds; false when it
# does not within SECONDS.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# fail TEXT...: the test fails, saying why, with the program's output when
# $program_log names it.
fail() {
  echo "FAIL: $*"
  if [ -n "${program_log:-}" ] && [ -f "$program_log" ]; then
    echo "--- program output:"
    cat "$program_log"
  fi
  exit 1
}
