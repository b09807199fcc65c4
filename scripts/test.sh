#!/bin/bash
# Runs every test: installs what is missing, builds the native, the 32-bit
# Windows and the fuzzer's builds, runs their suites and ends with one
# summary line. Each step prints one line as it starts.
set -u
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD"

install_missing || { echo "0 passed, 1 failed"; exit 1; }
build_native || { echo "0 passed, 1 failed"; exit 1; }
build_win32 || { echo "0 passed, 1 failed"; exit 1; }
build_fuzz || { echo "0 passed, 1 failed"; exit 1; }

echo "suite native: the portable parts with AddressSanitizer and UBSan"
ctest --test-dir "$BUILD/native" -j "$JOBS" --output-on-failure 2>&1 | tee "$BUILD/native-tests.log"
echo "suite fuzzer: the reader's two fuzzers side by side and scripts/fuzz.sh on its own, beside the next suite; its end below"
ctest --test-dir "$BUILD/fuzz" -j 2 --output-on-failure -V >"$BUILD/fuzz-tests.log" 2>&1 &
fuzzing=$!
echo "suite win32: the $SHIPPED_BUILD_TYPE build under Wine, the release and its installer too"
run_in_wine ctest --test-dir "$BUILD/win32" -j 4 --output-on-failure --timeout 600 2>&1 \
    | tee "$BUILD/win32-tests.log"

wait $fuzzing
grep -E 'DONE|Done [0-9]+ runs|tests passed' "$BUILD/fuzz-tests.log"

# ctest closes with "N% tests passed, F tests failed out of T".
passed=0 failed=0
for log in "$BUILD/native-tests.log" "$BUILD/win32-tests.log" "$BUILD/fuzz-tests.log"; do
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
    if [ -z "$line" ]; then
        echo "no test summary in $log"
        failed=$((failed + 1))
        continue
    fi
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + t - f))
    failed=$((failed + f))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
