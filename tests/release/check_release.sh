#!/bin/bash
# Checks of the release as scripts/release.sh makes it, built from the
# working tree into folders of the test's own.
# usage: check_release.sh ROOT WORK TESTED_DLL LIMIT_KB build|reproducible|files|tested|figures|previous
#   build         release into WORK/a (the installer tests use WORK/a/dist)
#   reproducible  release again into WORK/b, elsewhere, and compare bytes
#   files         what WORK/a/dist holds
#   tested        the release's DLL is TESTED_DLL, the one the suites sort through
#   figures       what docs/ says of the release, in words and in its picture
#   previous      the previous release, from its commit, into WORK/previous
#                 (exit 77, skipped, when this clone lacks the commit)
set -u
root=$1 work=$2 testedDll=$3 limitKb=$4 check=$5
fail=0
problem() { echo "$*"; fail=1; }
source "$root/scripts/common.sh"
version=$(zemro_version "$root") || exit 1
dist=$work/a/dist
dll=$work/a/release/build/plugin/gen_zemro.dll
setup=gen_zemro-$version-setup.exe

release() {
    rm -rf "$work/$1"
    ZEMRO_BUILD=$work/$1 bash "$root/scripts/release.sh" --worktree --out "$work/$1/dist"
}

case $check in
build)
    release a || exit 1
    ;;
reproducible)
    release b || exit 1
    for file in release/build/plugin/gen_zemro.dll dist/*.zip dist/*-setup.exe dist/SHA256SUMS; do
        for a in "$work"/a/$file; do
            b=$work/b/${a#"$work/a/"}
            cmp "$a" "$b" || problem "two builds differ in ${a#"$work/a/"}"
        done
    done
    ;;
files)
    zip=gen_zemro-$version.zip
    listing=$(cd "$dist" && ls | tr '\n' ' ')
    [ "$listing" = "SHA256SUMS $setup $zip " ] || problem "dist holds [$listing], want SHA256SUMS, $setup, $zip"

    members=$(unzip -Z1 "$dist/$zip" | tr '\n' ' ')
    [ "$members" = "gen_zemro.dll README.txt LICENSE.txt " ] \
        || problem "the zip holds [$members], want gen_zemro.dll README.txt LICENSE.txt"
    unzip -p "$dist/$zip" gen_zemro.dll | cmp - "$dll" || problem "the zip's gen_zemro.dll is not the one built"
    # Nothing that would differ between two machines: no extra fields.
    extras=$(zipinfo -v "$dist/$zip" | grep -c 'length of extra field: *[1-9]')
    [ "$extras" = 0 ] || problem "$extras members have extra fields"

    for text in README.txt LICENSE.txt; do
        unzip -p "$dist/$zip" "$text" >"$work/$text"
        lines=$(wc -l <"$work/$text")
        crlf=$(grep -c $'\r$' "$work/$text")
        cr=$(tr -cd '\r' <"$work/$text" | wc -c)
        [ "$lines" -gt 10 ] || problem "$text has $lines lines"
        [ "$crlf" = "$lines" ] && [ "$cr" = "$lines" ] && [ "$(tail -c 2 "$work/$text" | od -An -c | tr -d ' ')" = '\r\n' ] \
            || problem "$text: $lines lines, $crlf end in CR LF, $cr CRs"
    done
    grep -q '@ZEMRO_VERSION@' "$work/README.txt" && problem "README.txt still holds @ZEMRO_VERSION@"
    grep -q "^Version $version\." "$work/README.txt" || problem "README.txt does not name version $version"
    grep -q 'Copyright (c) 2026 Martin and the gen_zemro contributors' "$work/LICENSE.txt" \
        || problem "LICENSE.txt lacks the copyright line"

    sums=$(cut -c 67- "$dist/SHA256SUMS" | tr '\n' ' ')
    [ "$sums" = "$zip $setup " ] || problem "SHA256SUMS lists [$sums]"
    (cd "$dist" && sha256sum --strict -c SHA256SUMS) || problem "SHA256SUMS does not verify"

    size=$(wc -c <"$dist/$setup")
    echo "installer: $size bytes"
    [ "$size" -le 153600 ] || problem "the installer is larger than 150 KB"
    ;;
tested)
    # Every suite's checks of the DLL hold for the one that ships only when
    # it is the same file: same tree, same configuration.
    cmp "$dll" "$testedDll" || problem "the release's gen_zemro.dll ($(wc -c <"$dll") bytes) is not $testedDll \
($(wc -c <"$testedDll") bytes), which the suites test: both must be common.sh's SHIPPED_BUILD_TYPE build of one tree"
    ;;
figures)
    # Each figure is found by the words around it, in the page that gives
    # it; a figure that is gone from there fails too, so that this check is
    # moved along with it.
    dllSize=$(wc -c <"$dll")
    setupSize=$(wc -c <"$dist/$setup")
    quoted() { sed -nE "s/.*$2.*/\1/p" "$root/$1" | head -1; }
    expect() { # PAGE WHAT QUOTED BUILT [HOW TO UPDATE]
        if [ -z "$3" ]; then
            problem "$1 no longer quotes $2 where tests/release/check_release.sh looks for it"
        elif [ "$3" != "$4" ]; then
            problem "$1 quotes $2 as $3, the build's is $4: update that figure${5:+ ($5)}"
        fi
    }
    installing=docs/installing.md speed=docs/speed.md
    expect $installing "the installer's size (\"about N KB\")" \
        "$(quoted $installing 'the installer \(NSIS, about ([0-9]+) KB')" $(((setupSize + 512) / 1024))
    expect $installing "gen_zemro.dll's size (\"about N KB\")" \
        "$(quoted $installing '`gen_zemro\.dll` is about ([0-9]+) KB')" $(((dllSize + 512) / 1024))
    expect $speed "gen_zemro.dll's size (the benchmark's targets, in bytes)" \
        "$(quoted $speed 'gen_zemro\.dll <= [0-9]+ KB \| ([0-9]+) bytes')" "$dllSize" "or run bash scripts/bench.sh again"
    expect $speed "the DLL's limit (the benchmark's targets, in KB)" \
        "$(quoted $speed 'gen_zemro\.dll <= ([0-9]+) KB \|')" "$limitKb" "or run bash scripts/bench.sh again"
    # The script that takes the picture notes in it what the page shows of
    # the build; the tracked picture must show this build's.
    shown=$(identify -format '%c' "$root/docs/installer.png" 2>/dev/null)
    page=$(installer_page_text "$version" "$dll" "$work/a/release/uninstaller.exe") || exit 1
    [ "$shown" = "$page" ] || problem "docs/installer.png shows [$shown], the build's installer [$page]: \
take it again with bash scripts/installer-screenshot.sh --update-docs"
    ;;
previous)
    # 0.2, whose installer cannot be changed any more: built again from its
    # commit with that commit's own scripts and time, it is the one users have.
    commit=907f693
    rm -rf "$work/previous"
    if ! git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null; then
        echo "commit $commit, the previous release's, is not in this clone (a shallow one?): the tests that run" \
            "its installer are skipped"
        exit 77
    fi
    mkdir -p "$work/previous/src" || exit 1
    git -C "$root" archive "$commit" | tar -x -C "$work/previous/src" || exit 1
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit") ZEMRO_BUILD=$work/previous \
        bash "$work/previous/src/scripts/release.sh" --worktree --out "$work/previous/dist" || exit 1
    ;;
*)
    problem "unknown check: $check"
    ;;
esac
exit $fail
