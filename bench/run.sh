#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark suite (release) and runs every case; the last table
# gives each peer's median time over zq's.  Extra arguments go to the
# program, e.g. --benchmark_filter=wcslen.
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target libwchar_bench
exec build/bench/bench/libwchar-bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
