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
# Each GoogleTest program once, whole, as tests/CMakeLists.txt labels it.
ctest --test-dir build/default -T memcheck -L program --no-tests=error \
      --output-on-failure -j "$(nproc)"
