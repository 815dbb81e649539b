#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark suite (release) and runs every case five times, in an
# order shuffled between repetitions so that a noisy minute spreads over all
# peers; the table at the end gives zq's median time over each peer's and
# over the limit's.  Extra arguments go to the program, e.g.
# --benchmark_filter=wcslen.
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target libwchar_bench
exec build/bench/bench/libwchar-bench --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
