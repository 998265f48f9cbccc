#!/usr/bin/env bash
# Runs one test program with its arguments. LeakSanitizer's own tracer now and
# then crashes at the exit of a process that has Mesa's threads (a sanitizer
# fault that reports no leak). When that crash shows in the output -- of the
# test program itself, or of a game process a case started and printed -- and
# no sanitizer reported anything else, the program runs once more; every other
# outcome stands, and a real failure fails the second run too.
out=$(mktemp)
"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$out" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
    ! grep -q 'SUMMARY: .*Sanitizer' "$out"; then
    echo "LeakSanitizer's tracer crashed at a process exit: running once more"
    "$@"
    status=$?
fi
rm -f "$out"
exit "$status"
