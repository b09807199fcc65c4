# Shared by the project's commands: installing what is missing, building,
# and a private Wine prefix on a virtual display.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${ZEMRO_BUILD:-$ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

PACKAGES="g++-mingw-w64-i686-posix cmake make wine wine32:i386 xvfb xauth
googletest fonts-wine fonts-dejavu-core fonts-vlgothic g++ clang libclang-rt-14-dev imagemagick nsis
zip unzip"

install_missing() {
    local missing=() p
    for p in $PACKAGES; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >"$BUILD/apt.log" 2>&1 || { tail -20 "$BUILD/apt.log"; return 1; }
}

build_native() {
    cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug >"$BUILD/native-configure.log" \
        || { cat "$BUILD/native-configure.log"; return 1; }
    cmake --build "$BUILD/native" -j "$JOBS" >"$BUILD/native-build.log" 2>&1 \
        || { tail -60 "$BUILD/native-build.log"; return 1; }
}

build_win32() {
    cmake -S "$ROOT" -B "$BUILD/win32" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" >"$BUILD/win32-configure.log" \
        || { cat "$BUILD/win32-configure.log"; return 1; }
    cmake --build "$BUILD/win32" -j "$JOBS" >"$BUILD/win32-build.log" 2>&1 \
        || { tail -60 "$BUILD/win32-build.log"; return 1; }
}

build_fuzz() {
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD/fuzz" -DZEMRO_FUZZ=ON \
        ${ZEMRO_FUZZ_SECONDS:+-DZEMRO_FUZZ_SECONDS=$ZEMRO_FUZZ_SECONDS} >"$BUILD/fuzz-configure.log" \
        || { cat "$BUILD/fuzz-configure.log"; return 1; }
    cmake --build "$BUILD/fuzz" -j "$JOBS" >"$BUILD/fuzz-build.log" 2>&1 \
        || { tail -60 "$BUILD/fuzz-build.log"; return 1; }
}

# Must run with DISPLAY set (inside xvfb-run). Starts one persistent
# wineserver for the prefix, so that each Wine process starts fast.
# Scripts use run_in_wine below rather than this directly.
start_wine() {
    export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local fresh=0
    [ -f "$WINEPREFIX/system.reg" ] || fresh=1
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
    if [ $fresh = 1 ]; then
        # Without a window manager Wine waits seconds on every window close.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # Wine's dialog fonts hold Latin and Cyrillic letters only: linked to
    # DejaVu (Greek) and VL Gothic (Japanese), the Unicode player's list
    # shows those scripts too instead of boxes.
    if ! grep -q 'VL PGothic' "$WINEPREFIX/system.reg" 2>/dev/null; then
        local face
        for face in 'MS Sans Serif' 'Microsoft Sans Serif' 'Tahoma'; do
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
                /t REG_MULTI_SZ /d 'DejaVuSans.ttf,DejaVu Sans\0VL-PGothic-Regular.ttf,VL PGothic' /f \
                </dev/null >/dev/null 2>&1
        done
    fi
}

stop_wine() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
}

# The one way the scripts run anything under Wine: the command runs on a
# virtual display with the build's own prefix and server started, the
# server is stopped after it, and its exit status is returned.
run_in_wine() {
    xvfb-run -a -s "-screen 0 1024x768x24" \
        bash -c 'source "$0"; start_wine; "$@"; status=$?; stop_wine; exit $status' \
        "$ROOT/scripts/common.sh" "$@"
}
