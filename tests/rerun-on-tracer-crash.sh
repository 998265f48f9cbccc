#!/usr/bin/env bash
# Runs one test program with its arguments. LeakSanitizer's own tracer now and
# then crashes at the exit of a process that has Mesa's threads (a sanitizer
# fault that reports no leak). When that crash shows in the output -- of the
# test program itself, or of a game process a case started and printed -- and
# no sanitizer reported anything else, the program runs once more; every other
# outcome stands, and a real failure fails the second run too.
# The tests run with the sanitizers' stacks unsymbolized (the cost of
# reading the libraries' debug information at every exit); a run in which a
# sanitizer reported something runs once more with symbols, so that its
# report names the functions, and still fails.
out=$(mktemp)
"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$out" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
    ! grep -q 'SUMMARY: .*Sanitizer' "$out"; then
    echo "LeakSanitizer's tracer crashed at a process exit: running once more"
    "$@" >"$out" 2>&1
    status=$?
    cat "$out"
fi
if [ "$status" -ne 0 ] && grep -q 'SUMMARY: .*Sanitizer' "$out"; then
    echo "A sanitizer reported a fault: running once more with its stacks symbolized"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}symbolize=1" UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}symbolize=1" "$@"
fi
rm -f "$out"
exit "$status"
