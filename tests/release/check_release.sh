#!/bin/bash
# Checks of the release as scripts/release.sh makes it, built from the
# working tree into folders of the test's own.
# usage: check_release.sh ROOT WORK build|reproducible|files
#   build         release into WORK/a (the installer tests use WORK/a/dist)
#   reproducible  release again into WORK/b, elsewhere, and compare bytes
#   files         what WORK/a/dist holds
set -u
root=$1 work=$2 check=$3
fail=0
problem() { echo "$*"; fail=1; }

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
    dist=$work/a/dist
    version=$(sed -n 's/^#define ZEMRO_VERSION_MAJOR \([0-9]*\)$/\1/p' "$root/plugin/version.h").$(
        sed -n 's/^#define ZEMRO_VERSION_MINOR \([0-9]*\)$/\1/p' "$root/plugin/version.h")
    zip=gen_zemro-$version.zip setup=gen_zemro-$version-setup.exe
    listing=$(cd "$dist" && ls | tr '\n' ' ')
    [ "$listing" = "SHA256SUMS $setup $zip " ] || problem "dist holds [$listing], want SHA256SUMS, $setup, $zip"

    members=$(unzip -Z1 "$dist/$zip" | tr '\n' ' ')
    [ "$members" = "gen_zemro.dll README.txt LICENSE.txt " ] \
        || problem "the zip holds [$members], want gen_zemro.dll README.txt LICENSE.txt"
    unzip -p "$dist/$zip" gen_zemro.dll | cmp - "$work/a/release/build/plugin/gen_zemro.dll" \
        || problem "the zip's gen_zemro.dll is not the one built"
    # The shipped DLL is the Release build: the same checks as the test build's.
    for dllCheck in exports imports size; do
        sh "$root/tests/plugin/check_dll.sh" i686-w64-mingw32-objdump "$work/a/release/build/plugin/gen_zemro.dll" \
            $dllCheck >/dev/null || problem "the release's gen_zemro.dll fails the $dllCheck check"
    done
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
*)
    problem "unknown check: $check"
    ;;
esac
exit $fail
