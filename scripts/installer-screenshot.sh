#!/bin/bash
# Takes the README's picture of the installer's directory page: builds the
# release, registers a player in C:\Program Files\Winamp of the build's Wine
# prefix, starts the installer on a virtual display, captures the screen once
# the page is drawn, and removes the player again. The picture notes what it
# shows that follows the build, the version and the space the DLL needs, and
# the test command compares those with its own build.
# usage: installer-screenshot.sh [OUTPUT.png]   (default docs/installer.png)
set -u
source "$(dirname "$0")/common.sh"
out=${1:-$ROOT/docs/installer.png}

k_playerKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp'

inside_display() {
    local setup=$1 shot=$2 player="$WINEPREFIX/drive_c/Program Files/Winamp"
    mkdir -p "$player"
    : >"$player/winamp.exe"
    wine reg add "$k_playerKey" /v UninstallString /d '"C:\Program Files\Winamp\UninstWA.exe"' /f \
        </dev/null >/dev/null 2>&1
    wine "$setup" </dev/null >/dev/null 2>&1 &
    # The desktop is one flat colour until the window is there.
    local i
    for i in $(seq 1 60); do
        sleep 0.5
        import -window root "$shot" 2>/dev/null || continue
        [ "$(convert "$shot" -format '%[fx:standard_deviation > 0]' info:)" = 1 ] && break
    done
    sleep 1 # let it finish drawing
    import -window root "$shot"
    local status=$?
    wine reg delete "$k_playerKey" /f </dev/null >/dev/null 2>&1
    rm -rf "$player"
    wineserver -k # ends the installer with everything else of the prefix
    return $status
}

if [ "${1:-}" = --inside-display ]; then
    shift
    inside_display "$@"
    exit $?
fi

bash "$ROOT/scripts/release.sh" --worktree --out "$BUILD/screenshot-dist" || exit 1
version=$(zemro_version) || exit 1
setup=$BUILD/screenshot-dist/gen_zemro-$version-setup.exe
# The page shows the DLL's size rounded up to KB, with one decimal.
dllSize=$(wc -c <"$BUILD/release/stage/gen_zemro.dll") || exit 1
page="gen_zemro $version, space required $(((dllSize + 1023) / 1024)).0 KB"
run_in_wine bash "$0" --inside-display "$setup" "$BUILD/installer-screen.png" || exit 1
# The empty desktop around the window goes.
convert "$BUILD/installer-screen.png" -trim +repage -set comment "$page" -define png:exclude-chunk=date,time \
    "$out" || exit 1
echo "screenshot: $out ($page)"
