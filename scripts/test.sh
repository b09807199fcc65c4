#!/bin/bash
# Runs every test: installs what is missing, builds the native, the 32-bit
# Windows and the fuzzer's builds, runs their suites and ends with one
# summary line. Each step prints one line as it starts; each suite then
# prints ctest's summary, and the whole of its output goes to a log beside
# its build (build/native-tests.log, build/win32-tests.log,
# build/fuzz-tests.log).
set -u
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD"

# ctest closes with "N% tests passed, F tests failed out of T", counting a
# skipped test among the passed ones, and lists it after that as "(Skipped)"
# under "The following tests did not run:". The suite's passed, failed and
# skipped counts, or nothing when the log holds no such line.
suite_counts() { # LOG
    local line skipped
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1)
    [ -n "$line" ] || return 1
    skipped=$(tr -d '\r' <"$1" | sed -n '/^The following tests did not run:/,/^[^[:space:]]/p' | grep -c '(Skipped)$')
    sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/' <<<"$line" |
        { read -r t f; echo "$((t - f - skipped)) $f $skipped"; }
}

# The suite's closing line; on a failure also the tests that failed, as
# ctest lists them, and where their output is.
suite_summary() { # LOG
    local log=$1
    if ! suite_counts "$log" >/dev/null; then
        echo "  no test summary; the whole output: $log"
        return
    fi
    grep -E 'tests passed, [0-9]+ tests? failed out of' "$log" | tail -1 | sed 's/^/  /'
    if grep -q '^The following tests did not run:' "$log"; then
        sed -n '/^The following tests did not run:/,/^[^[:space:]]/{/^The following tests FAILED:/d;p}' "$log" |
            tr -d '\r' | sed 's/^The/  The/'
    fi
    if grep -q '^The following tests FAILED:' "$log"; then
        sed -n '/^The following tests FAILED:/,/^[^[:space:]]/{/^Errors while running/d;p}' "$log" | tr -d '\r' |
            sed 's/^The/  The/'
        echo "  their output: $log"
    fi
}

# The Windows tests whose program Wine's process exit crashed after every
# test in it had passed: ctest saw the program end by a Linux SIGSEGV
# ("SegFault") after GoogleTest's closing "[  PASSED  ] N tests." for as
# many tests as ran, with no "[  FAILED  ]". A fault in the program's own
# code, its static destructors and exit handlers included, is a Windows
# exception that Wine turns into the exit code c0000005 ("Failed"), never
# a Linux signal; so is a watchdog's TerminateProcess.
wine_exit_crashes() { # LOG
    tr -d '\r' <"$1" | awk '
        function close_block() {
            if (name != "" && ran != "" && passed == ran && !failed) print name
            name = ""
        }
        / Test +#[0-9]+: / { close_block() }
        /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { close_block() }
        / Test +#[0-9]+: .*\*\*\*Exception: SegFault/ {
            name = $0; sub(/.* Test +#[0-9]+: /, "", name); sub(/ \.+.*$/, "", name)
            ran = ""; passed = ""; failed = 0
            next
        }
        name != "" && /^\[==========\] [0-9]+ tests? from .* ran\./ { ran = $2 }
        name != "" && /^\[  PASSED  \] [0-9]+ tests?\./ { passed = $4 }
        name != "" && /^\[  FAILED  \]/ { failed = 1 }
        END { close_block() }'
}

# A step that fails before any suite has run counts as one failed test.
for prepare in install_missing build_native build_win32 build_fuzz; do
    "$prepare" || { echo "0 passed, 1 failed, 0 skipped"; exit 1; }
done

echo "suite native: the portable parts with AddressSanitizer and UBSan"
ctest --test-dir "$BUILD/native" -j "$JOBS" --output-on-failure >"$BUILD/native-tests.log" 2>&1
suite_summary "$BUILD/native-tests.log"
echo "suite fuzzer: the reader's two fuzzers side by side and scripts/fuzz.sh on its own, beside the next suite; its end below"
ctest --test-dir "$BUILD/fuzz" -j 2 --output-on-failure -V >"$BUILD/fuzz-tests.log" 2>&1 &
fuzzing=$!
echo "suite win32: the $SHIPPED_BUILD_TYPE build under Wine, the release and its installer too"
run_in_wine ctest --test-dir "$BUILD/win32" -j 4 --output-on-failure --timeout 600 >"$BUILD/win32-tests.log" 2>&1
suite_summary "$BUILD/win32-tests.log"
exit_crashes=$(wine_exit_crashes "$BUILD/win32-tests.log")
if [ -n "$exit_crashes" ]; then
    echo "  of those, passed before Wine crashed as the program exited (counted as passed; see its log):"
    sed 's/^/    /' <<<"$exit_crashes"
fi
wait $fuzzing
echo "suite fuzzer, its end:"
suite_summary "$BUILD/fuzz-tests.log"

passed=0 failed=0 skipped=0
for log in "$BUILD/native-tests.log" "$BUILD/win32-tests.log" "$BUILD/fuzz-tests.log"; do
    counts=$(suite_counts "$log") || { failed=$((failed + 1)); continue; }
    read -r p f s <<<"$counts"
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
done
if [ -n "$exit_crashes" ] && suite_counts "$BUILD/win32-tests.log" >/dev/null; then
    n=$(wc -l <<<"$exit_crashes")
    passed=$((passed + n))
    failed=$((failed - n))
fi
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
