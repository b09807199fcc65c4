#!/bin/bash
# Runs ctest in the 32-bit Windows build as the test command does: under
# Wine, with the build's own prefix (build/wine, not ~/.wine), on a virtual
# display, with one wineserver for the whole run. Builds what changed first.
# The arguments go to ctest, for instance:
#   scripts/wine-ctest.sh -R 'FailedRunTest' --output-on-failure
set -u
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD"
install_missing || exit 1
build_win32 || exit 1
run_in_wine ctest --test-dir "$BUILD/win32" "$@" 2>&1 | tr -d '\r'
exit "${PIPESTATUS[0]}"
