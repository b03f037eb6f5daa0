# Sourced by the shell tests: a test that cannot run here is skipped with its
# reason (CTest's skip code), except in the run of the test command, which
# provides everything (BRISKEN_TEST_NEEDS=required): there it fails.
skip_for_missing() {
  if [ "${BRISKEN_TEST_NEEDS:-}" = required ]; then
    echo "FAIL: $*, which the test command provides"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}
