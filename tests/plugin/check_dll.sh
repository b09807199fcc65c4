#!/bin/sh
# Checks the built gen_zemro.dll as a file: what it exports, what it imports,
# and that it is stripped and small. The host looks the export up by its
# plain name, and a DLL that needs a MinGW runtime DLL would not load in the
# host's folder.
# usage: check_dll.sh OBJDUMP DLL exports|imports|size LIMIT_KB
set -u
objdump=$1 dll=$2 check=$3 limitKb=$4
headers=$("$objdump" -p "$dll") || { echo "objdump failed on $dll"; exit 1; }
fail=0

case $check in
exports)
    # The names between the name table's heading and the next empty line.
    names=$(printf '%s\n' "$headers" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
    if [ "$names" != "winampGetGeneralPurposePlugin" ]; then
        echo "exported names: [$names], want only winampGetGeneralPurposePlugin"
        fail=1
    fi
    if ! printf '%s\n' "$headers" | grep -Eq '^Name[[:space:]]+[0-9a-f]+ gen_zemro\.dll$'; then
        echo "the export directory does not name the module gen_zemro.dll"
        fail=1
    fi
    ;;
imports)
    dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr a-z A-Z | sort)
    [ -n "$dlls" ] || { echo "no imports found"; fail=1; }
    for name in $dlls; do
        case $name in
        KERNEL32.DLL | USER32.DLL | COMCTL32.DLL | MSVCRT.DLL | GDI32.DLL) ;;
        *) echo "imports $name, which the host's system may not have"; fail=1 ;;
        esac
    done
    # The dialog cannot work without these two.
    for need in USER32.DLL COMCTL32.DLL; do
        printf '%s\n' "$dlls" | grep -qx "$need" || { echo "does not import $need"; fail=1; }
    done
    echo "imports:" $dlls
    ;;
size)
    size=$(wc -c <"$dll")
    echo "size: $size bytes"
    if [ "$size" -gt $((limitKb * 1024)) ]; then
        echo "larger than $limitKb KB"
        fail=1
    fi
    printf '%s\n' "$headers" | grep -q 'symbols stripped' || { echo "symbol table not stripped"; fail=1; }
    if "$objdump" -h "$dll" | grep -q '\.debug'; then
        echo "has debug sections"
        fail=1
    fi
    ;;
*)
    echo "unknown check: $check"
    fail=1
    ;;
esac
exit $fail
