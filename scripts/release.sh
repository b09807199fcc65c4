#!/bin/bash
# Builds the release: gen_zemro.dll from a clean tree (the committed one,
# exported afresh), as the tests build it (common.sh's SHIPPED_BUILD_TYPE)
# and stripped, then in dist/
#   gen_zemro-<version>.zip        gen_zemro.dll, README.txt, LICENSE.txt
#   gen_zemro-<version>-setup.exe  the installer
#   SHA256SUMS                     of both
# Two runs on one commit give the same bytes: the DLL has no link time, and
# every file's time is the commit's (or SOURCE_DATE_EPOCH's).
#
# usage: release.sh [--worktree] [--out DIR]
#   --worktree  build the files as they are in the working tree instead of
#               the last commit (the tests do, so that they test what they
#               stand beside)
#   --out DIR   write there instead of dist/
# The build goes to $ZEMRO_BUILD/release (default build/release).
set -u
source "$(dirname "$0")/common.sh"

from=commit
dist=$ROOT/dist
while [ $# -gt 0 ]; do
    case $1 in
    --worktree) from=worktree ;;
    --out) dist=$2; shift ;;
    *) echo "usage: $0 [--worktree] [--out DIR]" >&2; exit 2 ;;
    esac
    shift
done

work=$BUILD/release
fail() { echo "release: $*" >&2; exit 1; }

mkdir -p "$BUILD"
install_missing || exit 1
rm -rf "$work"
mkdir -p "$work/stage" || exit 1

if [ $from = commit ]; then
    git -C "$ROOT" rev-parse --verify -q HEAD >/dev/null || fail "$ROOT is not a git checkout; use --worktree"
    [ -z "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ] \
        || echo "release: uncommitted changes are not in the release (built from $(git -C "$ROOT" rev-parse --short HEAD))"
    mkdir -p "$work/src"
    git -C "$ROOT" archive --format=tar HEAD | tar -x -C "$work/src" || fail "cannot export the commit"
    src=$work/src
else
    src=$ROOT
fi

# The file times inside the zip and the installer: the commit's, so that
# the user sees when it was made and a rebuild gives the same bytes.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=315532800
fi
[ "$SOURCE_DATE_EPOCH" -ge 315532800 ] || SOURCE_DATE_EPOCH=315532800 # a zip holds no time before 1980

version=$(zemro_version "$src") || fail "no version"
# The zip's licence is the repository's own, kept twice only so that
# release/ holds all that the zip does.
cmp -s "$src/LICENSE" "$src/release/LICENSE.txt" || fail "release/LICENSE.txt differs from LICENSE"

build_shipped release "$src" "$work/build" gen_zemro || fail "build failed"

stage=$work/stage
cp "$work/build/plugin/gen_zemro.dll" "$stage/" || fail "no gen_zemro.dll"
# Windows users read these with Notepad: CR LF line ends.
for text in README.txt LICENSE.txt; do
    sed -e "s/@ZEMRO_VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$src/release/$text" >"$stage/$text" \
        || fail "cannot write $text"
done
chmod 644 "$stage"/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*

mkdir -p "$dist" || fail "cannot make $dist"
# Only what an earlier release wrote: --out may name a folder of the user's.
rm -f "$dist"/gen_zemro-*.zip "$dist"/gen_zemro-*-setup.exe "$dist/SHA256SUMS"
zipName=gen_zemro-$version.zip
setupName=gen_zemro-$version-setup.exe
# -X: no extra fields (owner, access times); -D: no folder entries; the
# members in this order; their times in UTC, as a zip holds local times.
(cd "$stage" && TZ=UTC zip -X -D -q -9 "$dist/$zipName" gen_zemro.dll README.txt LICENSE.txt) \
    || fail "zip failed"
# Twice: the first build writes out its uninstaller, whose size the second
# counts in the space the installer asks for. The uninstaller holds nothing
# of the installer's sections, so both builds' uninstallers are the same.
makensis_release() { # OUT [DEFINES]
    local out=$1
    shift
    makensis -V2 -NOCD "-DZEMRO_VERSION=$version" "-DZEMRO_DLL=$stage/gen_zemro.dll" \
        "-DZEMRO_LICENSE=$stage/LICENSE.txt" "-DZEMRO_OUT=$out" "$@" "$src/release/gen_zemro.nsi"
}
step "uninstaller (makensis)" "$work/makensis-uninstaller.log" makensis_release "$work/measure-setup.exe" \
    -DZEMRO_UNINSTALLER_KB=0 "-DZEMRO_UNINSTALLER_COPY=$work/uninstaller.exe" || fail "makensis failed"
uninstallerKb=$((($(wc -c <"$work/uninstaller.exe") + 1023) / 1024))
step "installer (makensis)" "$work/makensis.log" makensis_release "$dist/$setupName" \
    "-DZEMRO_UNINSTALLER_KB=$uninstallerKb" || fail "makensis failed"
(cd "$dist" && sha256sum "$zipName" "$setupName" >SHA256SUMS) || fail "sha256sum failed"

if [ $from = commit ]; then
    echo "gen_zemro $version, from commit $(git -C "$ROOT" rev-parse --short HEAD), in $dist:"
else
    echo "gen_zemro $version, from the working tree, in $dist:"
fi
(cd "$dist" && ls -l "$zipName" "$setupName" SHA256SUMS | awk '{ printf "  %8d  %s\n", $5, $9 }')
