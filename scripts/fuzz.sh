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
install_missing || exit 1
build_fuzz || exit 1

runner=$BUILD/fuzz/tests/fuzz/run_fuzzer.sh
pids=()
for variant in sse2 portable; do
    (set -o pipefail; sh "$runner" "$variant" "$seconds" 2>&1 | sed -u "s/^/$variant: /") &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
