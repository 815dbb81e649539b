#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks of the built shared library as a loader sees it.
#   check_library.sh exports  <libwchar.so>
#   check_library.sh needs    <libwchar.so>
#   check_library.sh readonly <object files...>
#   check_library.sh bundle   <bundle dir> <host name>
# The target's own nm, readelf and size come from $NM, $READELF and $SIZE, and
# the bundle's host runs through $EMULATOR (both for a cross build).
set -euo pipefail
what=$1
shift

fail() { echo "FAIL: $*" >&2; exit 1; }

exported_functions='
zq_iswalpha zq_iswdigit zq_iswspace zq_iswupper zq_mbstowcs zq_mbtowc
zq_swprintf zq_towlower zq_towupper zq_vswprintf zq_wcscat zq_wcschr
zq_wcscmp zq_wcscpy zq_wcsicmp zq_wcslen zq_wcsncat zq_wcsncmp zq_wcsncpy
zq_wcsnicmp zq_wcsrchr zq_wcsstr zq_wcstok zq_wcstol zq_wmemchr zq_wmemcmp
zq_wmemcpy zq_wmemmove zq_wmemset zq_wtoi'

# Platform functions the library calls, their checked forms under
# _FORTIFY_SOURCE, and toolchain glue.
allowed_undefined='
memset memcpy memmove memchr strlen frexp ldexp __errno_location
__memset_chk __memcpy_chk __memmove_chk
__stack_chk_fail __cxa_finalize __gmon_start__
_ITM_registerTMCloneTable _ITM_deregisterTMCloneTable'

case $what in
exports)
    lib=$1
    actual=$(${NM:-nm} -D --defined-only "$lib" | awk '{print $3}' | sort)
    expected=$(printf '%s\n' $exported_functions | sort)
    if [ "$actual" != "$expected" ]; then
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        fail "exported symbols differ from the thirty functions (< expected, > actual)"
    fi
    # T: a function; i: a function the loader resolves to a version for the CPU.
    types=$(${NM:-nm} -D --defined-only "$lib" | awk '$2 != "T" && $2 != "i" {print $3 " " $2}')
    [ -z "$types" ] || fail "an exported symbol is not a function: $types"
    echo "exports: exactly the $(echo "$actual" | wc -l) functions"
    ;;
needs)
    lib=$1
    needed=$(${READELF:-readelf} -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
    for n in $needed; do
        case $n in
        libc.so.*|libgcc_s.so.*) ;;
        *) fail "needs $n" ;;
        esac
    done
    bad=""
    for sym in $(${NM:-nm} -D --undefined-only "$lib" | awk '{print $NF}' | sed 's/@.*//'); do
        case " $(echo $allowed_undefined) " in
        *" $sym "*) ;;
        *) bad="$bad $sym" ;;
        esac
    done
    [ -z "$bad" ] || fail "undefined symbols outside the allowlist:$bad"
    soname=$(${READELF:-readelf} -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libwchar.so.1" ] || fail "SONAME is '$soname'"
    echo "needs: $(echo $needed); SONAME $soname; undefined symbols all allowed"
    ;;
readonly)
    writable=""
    for obj in "$@"; do
        w=$(${NM:-nm} "$obj" | awk '$2 ~ /^[dDbBgGsS]$/ {print $3}')
        [ -z "$w" ] || writable="$writable $(basename "$obj"):$(echo $w)"
        sizes=$(${SIZE:-size} -A "$obj" | awk '$1 ~ /^\.(data|bss)/ && $2 > 0 {print $1}')
        [ -z "$sizes" ] || writable="$writable $(basename "$obj"):$(echo $sizes)"
    done
    [ -z "$writable" ] || fail "writable data in the library's objects:$writable"
    echo "readonly: $# objects define no writable data"
    ;;
bundle)
    bundle=$1 host=$2
    runpath=$(${READELF:-readelf} -d "$bundle/bin/$host" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../Frameworks' ] || fail "RUNPATH is '$runpath'"
    [ -f "$bundle/Frameworks/libwchar.so.1" ] || fail "no Frameworks/libwchar.so.1"
    place=$(mktemp -d)
    trap 'rm -rf "$place"' EXIT
    cp -R "$bundle" "$place/moved"
    out=$(cd / && env -u LD_LIBRARY_PATH ${EMULATOR:-} "$place/moved/bin/$host")
    loaded=$(echo "$out" | sed -n 's/^libwchar: //p')
    [ -n "$loaded" ] || fail "host did not report the library it loaded: $out"
    [ "$(realpath "$loaded")" = "$(realpath "$place/moved/Frameworks/libwchar.so.1")" ] ||
        fail "host loaded $loaded, not the copy in the moved bundle"
    echo "bundle: moved host loaded $(realpath "$loaded")"
    ;;
*)
    fail "unknown check $what"
    ;;
esac
