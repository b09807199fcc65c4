#!/bin/bash
# Shows the plug-in at work: builds everything, puts gen_zemro.dll in the
# stand-in host's Plugins folder, has the host stand in for the current
# player (5.9) and load its bundled UTF-8 sample (titles in several
# languages and scripts, streams with their fields), open the plug-in's
# dialog and press its sort button, and prints
# the playlist before and after. Leaves a screenshot of the host's
# window with the dialog still open and its bar full.
set -u
source "$(dirname "$0")/common.sh"
DEMO="$BUILD/demo"

mkdir -p "$BUILD"
install_missing || exit 1
build_win32 || exit 1

rm -rf "$DEMO"
mkdir -p "$DEMO/Plugins"
cp "$BUILD/win32/host/zemro_host.exe" "$BUILD/win32/host/sample.m3u" "$BUILD/win32/host/sample.m3u8" "$DEMO/"
cp "$BUILD/win32/plugin/gen_zemro.dll" "$DEMO/Plugins/"

# Wine's standard output ends its lines in CR LF.
(cd "$DEMO" && run_in_wine wine ./zemro_host.exe --player current --print-before --auto-sort \
    --screenshot screenshot.bmp --dump sorted.m3u8 </dev/null) | tr -d '\r'
status=${PIPESTATUS[0]}

if [ -f "$DEMO/screenshot.bmp" ]; then
    # The desktop around the two windows is empty; trim it away.
    convert "$DEMO/screenshot.bmp" -trim +repage "$DEMO/screenshot.png" && rm -f "$DEMO/screenshot.bmp"
fi
echo
echo "host exit status: $status"
echo "screenshot:       $DEMO/screenshot.png"
echo "plug-in:          $BUILD/win32/plugin/gen_zemro.dll (the copy used: $DEMO/Plugins/gen_zemro.dll)"
echo "sorted playlist:  $DEMO/sorted.m3u8 (UTF-8)"
exit "$status"
