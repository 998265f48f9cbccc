#!/bin/sh
# Runs one test program whole, its cases in a shuffled order (its NAME.whole
# script), as one test of ctest's. The output goes to NAME.whole.log; when the
# run fails, the failed cases, the shuffle's seed and the sanitizers' summary
# are shown with the name of the log.
whole=$1
"$whole" >"$whole.log" 2>&1 && exit 0
echo "FAILED run whole and shuffled: ${whole%.whole} (log: $whole.log)"
grep -E '^\[  FAILED  \]|Randomizing|SUMMARY' "$whole.log" | head -n 20
exit 1
