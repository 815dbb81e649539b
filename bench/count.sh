#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instruction counts of the versioned string functions on aarch64, beside
# glibc's aarch64 byte routine over the same bytes (2 bytes a unit), under
# qemu-aarch64 with one instruction per block and every block logged
# (-singlestep -d nochain,exec): each log line is one instruction run.  A
# call's count is the difference between REPS calls and none, over REPS,
# less the same for an empty call (the loop and the result's store).  These
# are counts under emulation, not times.
#
#   bench/count.sh            16, 256 and 4,096 units, a Markdown table
#   bench/count.sh --quick    two pairs at 16 units, no plain-loop column,
#                             as CI runs it
#
# Builds the library with the aarch64 preset (its toolchain file), then
# bench/count.cpp with the same cross compiler twice: against the shared
# library (the column zq: the exports, as a host calls them) and over the
# library's objects (the column plain loop: the `portable` version of the
# list, called through the list's entry; zq_wmemcpy has no versions and is
# the export in both).
set -euo pipefail
cd "$(dirname "$0")/.."

reps=5 quick=0
lengths=(16 256 4096)
pairs=(zq_wcslen:strlen zq_wcschr:strchr zq_wcsrchr:strrchr zq_wmemchr:memchr
       zq_wcscmp:strcmp zq_wcsncmp:strncmp zq_wmemcmp:memcmp
       zq_wcsicmp:strcasecmp zq_wcsnicmp:strncasecmp
       zq_wcscpy:strcpy zq_wcsncpy:strncpy zq_wcscat:strcat zq_wcsncat:strncat
       zq_wmemset:memset zq_wmemcpy:memcpy)
if [[ ${1:-} == --quick ]]; then
    lengths=(16) quick=1
    pairs=(zq_wcslen:strlen zq_wcscmp:strcmp)
elif [[ $# -gt 0 ]]; then
    echo "usage: bench/count.sh [--quick]" >&2
    exit 2
fi

build=build/aarch64
triple=$(sed -n 's/^set(LIBWCHAR_TRIPLE \(.*\))$/\1/p' cmake/toolchains/aarch64-linux-gnu.cmake)
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 --target libwchar >/dev/null
flags=(-std=c++20 -O2 -fno-builtin -Wall -Wextra -Werror -Iinclude)
# Against the shared library, as a host calls it.
"$triple-g++" "${flags[@]}" bench/count.cpp -L"$build/src" -lwchar -Wl,-z,now \
    -Wl,-rpath,"$PWD/$build/src" -o "$build/libwchar-count"
# Over the library's objects, for the plain loops of the list of versions
# (the whole run only).
if [[ $quick == 0 ]]; then
    mapfile -t objects < <(find "$build/src/CMakeFiles/libwchar_objects.dir" -name '*.o')
    "$triple-g++" "${flags[@]}" -Isrc -DLIBWCHAR_BUILD -DLIBWCHAR_COUNT_VERSIONS bench/count.cpp \
        "${objects[@]}" -Wl,-z,now -o "$build/libwchar-count-versions"
fi

# The toolchain file's qemu root: the target's libraries, no host loader cache.
root=$build/qemu-root
count() { # program function units reps [version] -> instructions run
    qemu-aarch64 -L "$root" -singlestep -d nochain,exec "$@" 2>&1 >/dev/null | grep -c '^Trace'
}
export -f count
export root

# Every run at once, a few at a time; each result in a file of its own.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for n in "${lengths[@]}"; do
    for r in 0 "$reps"; do
        for f in none "${pairs[@]%%:*}" "${pairs[@]##*:}"; do
            echo "$build/libwchar-count $f $n $r"
        done
        if [[ $quick == 0 ]]; then
            for f in none "${pairs[@]%%:*}"; do
                echo "$build/libwchar-count-versions $f $n $r portable"
            done
        fi
    done
done | xargs -P "${COUNT_JOBS:-6}" -L 1 bash -c \
    'count "$@" > "'"$results"'/${1##*/}.$2.$3.$4"' _

grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

# Instructions of one call: (count at reps - count at 0) / reps, less the
# empty call's.
per_call() { # program function units
    local at=$results/$1 f=$2 n=$3 d e
    d=$(( $(cat "$at.$f.$n.$reps") - $(cat "$at.$f.$n.0") ))
    e=$(( $(cat "$at.none.$n.$reps") - $(cat "$at.none.$n.0") ))
    if (( d % reps || e % reps )); then
        echo "count.sh: $f at $n units: not the same count every call" >&2
        exit 1
    fi
    echo $(( (d - e) / reps ))
}

glibc=$(qemu-aarch64 -L "$root" "$root/lib/libc.so.6" | sed -n '1s/.*version \([0-9][0-9.]*[0-9]\).*/\1/p')
echo "Instructions per call under $(qemu-aarch64 --version | head -1 | cut -d' ' -f1-3)," \
     "its default CPU model; glibc $glibc. Counts under emulation, not times."
echo
echo "| function | units | zq | plain loop | glibc routine (2 bytes a unit) | glibc | zq / glibc |"
echo "| --- | ---: | ---: | ---: | --- | ---: | ---: |"
for pair in "${pairs[@]}"; do
    zq=${pair%%:*} peer=${pair##*:}
    for n in "${lengths[@]}"; do
        ours=$(per_call libwchar-count "$zq" "$n") theirs=$(per_call libwchar-count "$peer" "$n")
        plain=-
        if (( ours <= 0 || theirs <= 0 )); then
            echo "count.sh: $zq or $peer at $n units counted no instructions" >&2
            exit 1
        fi
        [[ $quick == 1 ]] || plain=$(grouped "$(per_call libwchar-count-versions "$zq" "$n")")
        ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
        printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$zq" "$n" "$(grouped "$ours")" \
            "$plain" "$peer" "$(grouped "$theirs")" "$ratio"
    done
done
