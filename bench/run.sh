#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmark suite (release) and runs every case fifteen times, in an
# order shuffled between repetitions so that a noisy minute spreads over all
# peers; the table at the end gives zq's fastest time over each peer's and
# over the limit's.  Then the same for every version of the library's list
# that this CPU runs.  Extra arguments go to both programs, e.g.
# --benchmark_filter=wcslen.  With --json=DIR first, each program also
# writes its results to DIR/<program>.json and its map of workloads to
# limits to DIR/<program>.limits.json, which bench/plot.py draws.
set -eu
json=
case "${1:-}" in
--json=*) json=${1#--json=}; shift; mkdir -p "$json"; json=$(cd "$json" && pwd) ;;
esac
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target libwchar_bench libwchar_version_bench
for program in libwchar-bench libwchar-version-bench; do
    out=
    [ -z "$json" ] || out="--benchmark_out=$json/$program.json --benchmark_out_format=json"
    [ -z "$json" ] || out="$out --limits_out=$json/$program.limits.json"
    # shellcheck disable=SC2086 # $out is split into its flags
    build/bench/bench/$program --benchmark_repetitions=15 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true $out "$@"
done
