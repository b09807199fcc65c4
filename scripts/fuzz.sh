#!/bin/bash
# Fuzzes the playlist reader for as long as asked: scripts/fuzz.sh [seconds]
# (0 or nothing: until stopped). Both fuzzers, the one with the SSE2 scan and
# the portable one, run side by side, each line of theirs marked with its
# name; they run as the test command runs them, through the script that the
# fuzzer's build writes. New inputs collect in build/fuzz/tests/fuzz/corpus-*.
set -u
source "$(dirname "$0")/common.sh"
seconds=${1:-0}
mkdir -p "$BUILD"
# The last line says whether it passed.
install_missing || { echo "fuzzing FAILED: what is missing could not be installed"; exit 1; }
build_fuzz || { echo "fuzzing FAILED: the fuzzer's build"; exit 1; }

runner=$BUILD/fuzz/tests/fuzz/run_fuzzer.sh
variants=(sse2 portable) pids=()
for variant in "${variants[@]}"; do
    (set -o pipefail; sh "$runner" "$variant" "$seconds" 2>&1 | sed -u "s/^/$variant: /") &
    pids+=($!)
done
failed=()
for i in "${!variants[@]}"; do
    wait "${pids[$i]}" || failed+=("${variants[$i]}")
done
if [ ${#failed[@]} -eq 0 ]; then
    echo "fuzzing passed: neither fuzzer found a fault"
    exit 0
fi
echo "fuzzing FAILED: ${failed[*]} (its lines above say what it found; a failing input is kept in" \
    "$BUILD/fuzz/tests/fuzz)"
exit 1
