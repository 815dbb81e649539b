#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset) and runs each one for a fixed time.
#   fuzz/run.sh [seconds per target]      (default 30)
# New inputs go to build/fuzz/corpus/<target>, so the committed seeds under
# fuzz/corpus/<target> stay as they are; a crashing input is written to
# build/fuzz/artifacts/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/fuzz
mkdir -p build/fuzz/artifacts
failed=()
summary=()
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    if [ ! -x "$bin/$target" ]; then
        echo "fuzz: no target $target" >&2
        failed+=("$target")
        continue
    fi
    work=build/fuzz/corpus/$target
    mkdir -p "$work"
    log=build/fuzz/$target.log
    echo "== $target: $seconds s"
    if "$bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$target-" "$work" "$seeds" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        summary+=("$target: $runs executions in $seconds s, corpus $(ls "$work" | wc -l) inputs")
    else
        tail -n 40 "$log" >&2
        failed+=("$target")
    fi
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in build/fuzz/artifacts/)" >&2
    exit 1
fi
