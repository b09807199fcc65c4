# Shared by the project's commands: installing what is missing, building,
# and private Wine prefixes on a virtual display.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${ZEMRO_BUILD:-$ROOT/build}
# Builds and the native suite run this many jobs at once: all the cores,
# unless ZEMRO_JOBS says otherwise (a machine shared with other builds).
JOBS=${ZEMRO_JOBS:-$(nproc 2>/dev/null || echo 2)}

PACKAGES="g++-mingw-w64-i686-posix cmake make wine wine32:i386 xvfb xauth
googletest fonts-wine fonts-dejavu-core fonts-vlgothic g++ clang libclang-rt-14-dev imagemagick nsis
zip unzip gcc-mingw-w64-x86-64-posix wine64"

install_missing() {
    local missing=() p
    for p in $PACKAGES; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    step "install ${missing[*]}" "$BUILD/apt.log" install_packages "${missing[@]}"
}

install_packages() {
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# The one configuration of the DLL that ships. The Windows build that every
# suite, the benchmark and the demo sort through is this one, and so is the
# release: the smallest DLL, and the test of the release checks that its
# gen_zemro.dll is byte for byte the one the suites tested.
SHIPPED_BUILD_TYPE=MinSizeRel

# The release's version as plugin/version.h keeps it, "0.2.1", of this tree
# or of the one named; the scripts read it nowhere else.
zemro_version() {
    local header=${1:-$ROOT}/plugin/version.h part number version=""
    for part in MAJOR MINOR PATCH; do
        number=$(sed -n "s/^#define ZEMRO_RELEASE_$part \([0-9][0-9]*\)\$/\1/p" "$header")
        [ -n "$number" ] || { echo "no release version in $header" >&2; return 1; }
        version=$version${version:+.}$number
    done
    echo "$version"
}

# What the installer's directory page shows that follows the build, as
# docs/installer.png's comment notes it: the version in the title and, as
# the space required, the DLL's and the uninstaller's sizes, each rounded up
# to KB, with one decimal.
installer_page_text() { # VERSION DLL UNINSTALLER
    local dll uninstaller
    dll=$(wc -c <"$2") && uninstaller=$(wc -c <"$3") || return 1
    echo "gen_zemro $1, space required $(((dll + 1023) / 1024 + (uninstaller + 1023) / 1024)).0 KB"
}

# One line for a step: what it is, then how long it took or, when it fails,
# the end of its log. What the step prints goes to the log.
step() {
    local what=$1 log=$2 started=$SECONDS
    shift 2
    printf '%s ... ' "$what"
    if "$@" >"$log" 2>&1; then
        echo "$((SECONDS - started)) s"
    else
        echo "failed; the end of $log:"
        tail -60 "$log"
        return 1
    fi
}

# The one way the commands configure and build: SOURCE into BINARY, with
# the logs beside BINARY. TARGET "" builds everything; the rest goes to
# CMake's configure.
configure_and_build() { # NAME SOURCE BINARY TARGET [CMAKE OPTIONS]
    local name=$1 source=$2 binary=$3 target=$4
    shift 4
    step "configure $name" "$binary-configure.log" cmake -S "$source" -B "$binary" "$@" || return 1
    step "build $name" "$binary-build.log" cmake --build "$binary" -j "$JOBS" ${target:+--target "$target"}
}

# The 32-bit Windows build of a tree as it ships.
build_shipped() { # NAME SOURCE BINARY [TARGET]
    configure_and_build "$1 ($SHIPPED_BUILD_TYPE)" "$2" "$3" "${4:-}" -DCMAKE_BUILD_TYPE="$SHIPPED_BUILD_TYPE" \
        -DCMAKE_TOOLCHAIN_FILE="$2/cmake/toolchain-mingw-i686.cmake"
}

build_native() {
    configure_and_build "native (Debug, sanitizers)" "$ROOT" "$BUILD/native" "" -DCMAKE_BUILD_TYPE=Debug
}

build_win32() {
    build_shipped win32 "$ROOT" "$BUILD/win32"
}

# ZEMRO_FUZZ_SECONDS sets how long the test command fuzzes; unset, the
# build's own default holds again, not what an earlier run cached.
build_fuzz() {
    local seconds=-UZEMRO_FUZZ_SECONDS
    [ -n "${ZEMRO_FUZZ_SECONDS:-}" ] && seconds=-DZEMRO_FUZZ_SECONDS=$ZEMRO_FUZZ_SECONDS
    CC=clang CXX=clang++ configure_and_build "fuzzer (clang)" "$ROOT" "$BUILD/fuzz" "" -DZEMRO_FUZZ=ON \
        -DZEMRO_SCRIPTS_BUILD="$BUILD" "$seconds"
}

# Starts one persistent wineserver for the prefix in FOLDER, so that each
# Wine process starts fast, and makes the prefix when it is new. ARCH is
# its Windows, win32 or win64: with Debian's wine64 installed, a new prefix
# would come out 64-bit unless told.
start_prefix() { # FOLDER ARCH
    export WINEPREFIX=$1 WINEARCH=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local fresh=0
    [ -f "$WINEPREFIX/system.reg" ] || fresh=1
    # The server starts in the prefix's folder, before wineboot would make it.
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
    if [ $fresh = 1 ]; then
        # Without a window manager Wine waits seconds on every window close.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
}

# Must run with DISPLAY set (inside xvfb-run). The suites' prefix is
# 32-bit, a Windows with one registry view; run_in_wine64 below gives the
# other. Scripts use run_in_wine below rather than this directly.
start_wine() {
    start_prefix "$BUILD/wine" win32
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
    keep_desktop
}

# Wine's desktop process ends with the last window and is started again by
# the next program that makes one, holding that program's output pipe (and
# so ctest's wait for it) for as long as any window of another test stays.
# A hidden window of a program started here, with its streams detached,
# keeps the first one for the whole run (tests/support/desktop_keeper.cpp);
# nothing starts before its window is there.
keep_desktop() {
    local keeper="$BUILD/win32/tests/support/desktop_keeper.exe" ready="$WINEPREFIX/desktop-kept" waited=0
    [ -f "$keeper" ] || return 0
    rm -f "$ready"
    wine "$keeper" "$(winepath -w "$ready" 2>/dev/null)" </dev/null >/dev/null 2>&1 &
    while [ ! -f "$ready" ] && [ $waited -lt 200 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    [ -f "$ready" ] || echo "the desktop keeper did not start: a test may wait on Wine's desktop process" >&2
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

# The command in a 64-bit prefix of its own (build/wine64), where a 32-bit
# program runs as on 64-bit Windows (WoW64) and has the 64-bit registry
# view, which the suites' prefix lacks: with a server of its own, stopped
# after the command whatever the suites' server does meanwhile. Must run
# with DISPLAY set, as the installer's tests do inside run_in_wine.
run_in_wine64() {
    (
        start_prefix "$BUILD/wine64" win64
        "$@"
        status=$?
        stop_wine
        exit $status
    )
}
