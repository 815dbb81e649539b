#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark suite (release) and runs every case five times, in an
# order shuffled between repetitions so that a noisy minute spreads over all
# peers; the table at the end gives zq's median time over each peer's and
# over the limit's.  Then the same for every version of the library's list
# that this CPU runs.  Extra arguments go to both programs, e.g.
# --benchmark_filter=wcslen.
set -eu
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target libwchar_bench libwchar_version_bench
for program in libwchar-bench libwchar-version-bench; do
    build/bench/bench/$program --benchmark_repetitions=5 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true "$@"
done
