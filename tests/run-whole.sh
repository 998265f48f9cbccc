#!/bin/sh
# Runs one test program whole, its cases in a shuffled order (its NAME.whole
# script), as one test of ctest's. The output goes to NAME.whole.log; when the
# run fails, the failed cases, the shuffle's seed and the sanitizers' summary
# are shown with the name of the log. A program of a single case whose case's
# own process checks its leaks (one-case-checked: pw_test's ONE_CASE) is not
# run again: that process, among ctest's others, is its whole run.
whole=$1
cases=$("$whole" --gtest_list_tests 2>/dev/null | grep -c '^  ')
if [ "$cases" = 1 ] && [ "${2:-}" = one-case-checked ]; then
  echo "one case: its own process is the program's whole run" >"$whole.log"
  exit 0
fi
"$whole" >"$whole.log" 2>&1 && exit 0
echo "FAILED run whole and shuffled: ${whole%.whole} (log: $whole.log)"
grep -E '^\[  FAILED  \]|Randomizing|SUMMARY' "$whole.log" | head -n 20
exit 1
