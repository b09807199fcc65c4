#!/bin/bash
# Takes docs/installing.md's picture of the installer's directory page: builds the
# release, registers a player in C:\Program Files\Winamp of the build's Wine
# prefix, starts the installer on a virtual display, agrees to the licence,
# captures the screen once the directory page is drawn, and removes the
# player again. The picture notes what it shows that follows the build, the
# version and the space the DLL and the uninstaller need, and the test command compares those
# with its own build.
# usage: installer-screenshot.sh [--update-docs | OUTPUT.png]
#   default        writes build/installer.png
#   --update-docs  writes the tracked docs/installer.png; only when the page
#                  changed, since the free space it shows differs between
#                  machines
set -u
source "$(dirname "$0")/common.sh"
case ${1:-} in
--update-docs) out=$ROOT/docs/installer.png ;;
--inside-display) ;;
-*) echo "usage: $0 [--update-docs | OUTPUT.png]" >&2; exit 2 ;;
*) out=${1:-$BUILD/installer.png} ;;
esac

k_playerKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp'

inside_display() {
    local setup=$1 agree=$2 shot=$3 player="$WINEPREFIX/drive_c/Program Files/Winamp"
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
    sleep 1 # let it finish drawing the licence page
    wine "$agree" </dev/null >/dev/null 2>&1 || echo "the installer's window was not found" >&2
    sleep 1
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
page=$(installer_page_text "$version" "$BUILD/release/stage/gen_zemro.dll" "$BUILD/release/uninstaller.exe") || exit 1
# "I Agree" on the licence page, as a person would press it: a silent NSIS
# program that finds the installer's window and sends it the button's command.
cat >"$BUILD/agree.nsi" <<END
Unicode true
OutFile "$BUILD/agree.exe"
SilentInstall silent
RequestExecutionLevel user
Function .onInit
    FindWindow \$0 "#32770" ; the installer's: the prefix shows no other
    StrCmp \$0 0 0 +3
    SetErrorLevel 1
    Quit
    SendMessage \$0 0x111 1 0 ; WM_COMMAND, IDOK
FunctionEnd
Section
SectionEnd
END
makensis -V1 "$BUILD/agree.nsi" || exit 1
run_in_wine bash "$0" --inside-display "$setup" "$BUILD/agree.exe" "$BUILD/installer-screen.png" || exit 1
# The empty desktop around the window goes.
convert "$BUILD/installer-screen.png" -trim +repage -set comment "$page" -define png:exclude-chunk=date,time \
    "$out" || exit 1
echo "screenshot: $out ($page)"
