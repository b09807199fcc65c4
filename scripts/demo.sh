#!/bin/bash
# Shows the plug-in at work: builds everything, has the stand-in host load
# gen_zemro.dll, stand in for the current player (5.9) and load its bundled
# UTF-8 sample (titles in several languages and scripts, streams with their
# fields), open the plug-in's dialog and press its sort button, and prints
# the playlist before and after. Leaves a screenshot of the host's window
# with the dialog still open and its bar full, and the sorted playlist as
# the host holds it (sorted.m3u8), in build/demo.
set -u
source "$(dirname "$0")/common.sh"
DEMO="$BUILD/demo"

mkdir -p "$BUILD"
install_missing || exit 1
build_win32 || exit 1

rm -rf "$DEMO"
mkdir -p "$DEMO"

# The host runs where it was built, beside its samples; its export and the
# screenshot go to the demo's folder. Wine's standard output ends its lines
# in CR LF. Of the host's automation lines, "pressed 1" is told in words,
# and the screenshot's BMP, which becomes a PNG below, is left out.
pressed="pressed 1: the host has pressed the dialog's sort button once, and that press has returned"
(cd "$DEMO" && run_in_wine wine "$BUILD/win32/host/zemro_host.exe" --player current --data-folder . \
    --plugin "$BUILD/win32/plugin/gen_zemro.dll" --print-before --auto-sort --screenshot screenshot.bmp \
    --dump sorted.m3u8 </dev/null) | tr -d '\r' |
    sed -e '/^screenshot: /d' -e "s/^pressed 1$/$pressed/"
status=${PIPESTATUS[0]}

if [ -f "$DEMO/screenshot.bmp" ]; then
    # The desktop around the two windows is empty; trim it away.
    convert "$DEMO/screenshot.bmp" -trim +repage "$DEMO/screenshot.png" && rm -f "$DEMO/screenshot.bmp"
fi
echo
if [ -f "$DEMO/screenshot.png" ]; then
    echo "screenshot: $DEMO/screenshot.png"
else
    echo "no screenshot"
fi
[ "$status" -eq 0 ] || echo "the host ended with status $status"
exit "$status"
