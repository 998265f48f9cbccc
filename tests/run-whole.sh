#!/bin/sh
# Runs one test program whole, its cases in a shuffled order (its NAME.whole
# script), as one test of ctest's:
#   run-whole.sh NAME.whole                    every case in one process
#   run-whole.sh NAME.whole shard K N          shard K of N (1 to N): one process
#                                              that runs case i of the program's
#                                              list when i mod N is K - 1
#   run-whole.sh NAME.whole one-case-checked   see below
# The output goes to NAME.whole.log (NAME.whole.K.log for a shard), beside the
# script or in PITWALL_WHOLE_LOG_DIR when that is set; when the run
# fails, the failed cases, the shuffle's seed, the sanitizers' summary and the
# command that runs the same cases in the same order are shown with the name of
# the log. A program of a single case whose case's own process checks its leaks
# (one-case-checked: pw_test's ONE_CASE) is not run again: that process, among
# ctest's others, is its whole run.
whole=$1
logs=${PITWALL_WHOLE_LOG_DIR:-$(dirname "$whole")}
log=$logs/$(basename "$whole").log
what=${whole%.whole}
rerun=
case "${2:-}" in
one-case-checked)
  cases=$("$whole" --gtest_list_tests 2>/dev/null | grep -c '^  ')
  if [ "$cases" = 1 ]; then
    echo "one case: its own process is the program's whole run" >"$log"
    exit 0
  fi
  ;;
shard)
  # GoogleTest's own sharding: the shards of one program together run each of
  # its cases once, whatever the shuffle's seed.
  GTEST_TOTAL_SHARDS=$4
  GTEST_SHARD_INDEX=$(($3 - 1))
  export GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX
  log=$logs/$(basename "$whole").$3.log
  what="$what, shard $3 of $4"
  rerun="GTEST_TOTAL_SHARDS=$GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX=$GTEST_SHARD_INDEX "
  ;;
esac
"$whole" >"$log" 2>&1 && exit 0
echo "FAILED run whole and shuffled: $what (log: $log)"
grep -E '^\[  FAILED  \]|Randomizing|SUMMARY' "$log" | head -n 20
seed=$(sed -n 's/.*Randomizing tests. orders with a seed of \([0-9]*\).*/\1/p' "$log" | head -n 1)
[ -n "$seed" ] && echo "the same run again: $rerun$whole --gtest_random_seed=$seed"
exit 1
