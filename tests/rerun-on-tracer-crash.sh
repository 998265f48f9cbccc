#!/usr/bin/env bash
# Runs one test program with its arguments. When LeakSanitizer's own tracer
# crashes at exit after every case has passed (a known sanitizer fault that
# reports no leak), the program runs once more; every other outcome stands.
out=$(mktemp)
"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$out" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
    grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out" &&
    ! grep -q 'SUMMARY: .*Sanitizer' "$out"; then
    echo "LeakSanitizer's tracer crashed at exit with every case passed: running once more"
    "$@"
    status=$?
fi
rm -f "$out"
exit "$status"
