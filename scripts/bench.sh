#!/bin/bash
# Prints the benchmark's table: the whole sort run at each of the sizes that
# bench/report.h lists, under Wine, against the floors of copying the same
# file, and whether each target holds.
# usage: bench.sh [--check]   (--check: exit with 1 when a target is missed)
# Installs what is missing and builds the Windows side first.
set -u -o pipefail
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD"

install_missing || exit 1
build_win32 || { echo "win32 build failed"; exit 1; }

run_in_wine wine "$BUILD/win32/bench/zemro_bench.exe" "$@" </dev/null 2>&1 | tr -d '\r'
