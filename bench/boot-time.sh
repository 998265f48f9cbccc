#!/usr/bin/env bash
# Boot to the title form on the built bundle, headless with the real clock:
# prints each run's "load total=" and their median. Usage:
#   bench/boot-time.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?the build folder holding pitwall and bundle}
runs=${2:-9}
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
times=()
for ((i = 0; i < runs; ++i)); do
    rm -rf "$saves"/*
    line=$(ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$build/pitwall" --headless --real-clock --frames 12 \
        --bundle "$build/bundle" --save-dir "$saves" 2>&1 >/dev/null | grep -m1 '^load total=' || true)
    [[ -n $line ]] || { echo "boot: no load total line in run $((i + 1))" >&2; exit 1; }
    ms=${line#load total=}
    times+=("${ms%ms}")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | sed -n "$(((runs + 1) / 2))p")
echo "boot load total over $runs runs (ms): $(echo $sorted | tr '\n' ' ')"
echo "boot load total median: ${median}ms"
