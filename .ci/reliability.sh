#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reliability checks that .ci/run adds to the plain and sanitizer runs: the
# thread tests under ThreadSanitizer, each fuzz target for a short fixed time
# (fuzz/README.md has the longer runs), and valgrind's memcheck over every
# test program of the plain build.
# Installs nothing: it needs clang, libclang-rt-14-dev and valgrind.
#   .ci/reliability.sh        (FUZZ_SECONDS per fuzz target, default 15)
set -euo pipefail
cd "$(dirname "$0")/.."

section() { echo; echo "== $* ($(date -u +%T))"; }

section "ThreadSanitizer: the tests labelled threads"
cmake --workflow --preset tsan

section "fuzz targets, ${FUZZ_SECONDS:-15} s each"
fuzz/run.sh "${FUZZ_SECONDS:-15}"

section "valgrind memcheck over the plain build's test programs"
cmake --preset default >/dev/null
cmake --build --preset default
# The GoogleTest programs, as CTest knows them; each runs once, whole, but for
# the tests of 2^31-unit outputs, whose gigabytes of strlen take minutes under
# memcheck, and the exhaustive check of the decimal digit split; none of them
# reaches code the other tests do not.
programs=$(ctest --preset default -N -V 2>/dev/null |
           sed -n 's/^[0-9]*: Test command: \([^ ]*\) "--gtest_filter=.*/\1/p' | sort -u)
[ -n "$programs" ] || { echo "valgrind: no test programs found" >&2; exit 1; }
failed=()
for program in $programs; do
    echo "-- $(basename "$program")"
    if ! valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
            --errors-for-leak-kinds=definite -q "$program" --gtest_brief=1 \
            --gtest_filter=-FormatTotalLimit.*:FormatHugeString.*:PutLimb.*; then
        failed+=("$(basename "$program")")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "valgrind: errors in ${failed[*]}" >&2
    exit 1
fi
echo "valgrind: $(echo "$programs" | wc -l) programs clean"
