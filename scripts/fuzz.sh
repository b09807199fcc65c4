#!/bin/bash
# Fuzzes the playlist reader for as long as asked: scripts/fuzz.sh [seconds]
# (default: until stopped). New inputs collect in build/fuzz/tests/fuzz/corpus.
set -u
source "$(dirname "$0")/common.sh"
mkdir -p "$BUILD"
install_missing || exit 1
build_fuzz || exit 1
cd "$BUILD/fuzz/tests/fuzz" && mkdir -p corpus
exec ./playlist_fuzzer -max_total_time="${1:-0}" -timeout=5 -max_len=4096 -print_final_stats=1 \
    corpus "$ROOT/tests/fuzz/corpus"
