#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets and runs each one for a fixed time: every target of
# the fuzz preset (AddressSanitizer), then the string target of the
# fuzz-vector preset, which runs the vector scans.
#   fuzz/run.sh [seconds per target]      (default 30)
# New inputs go to build/<preset>/corpus/<target>, so the committed seeds under
# fuzz/corpus/<target> stay as they are; a failing input is written to
# build/<preset>/artifacts/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
failed=()
summary=()

# fuzz_one <preset> <target>
fuzz_one() {
    local preset=$1 target=$2
    local build=build/$preset
    local work=$build/corpus/$target log=$build/$target.log
    mkdir -p "$work" "$build/artifacts"
    echo "== $preset/$target: $seconds s"
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        summary+=("$preset/$target: $runs executions in $seconds s, corpus $(ls "$work" | wc -l) inputs")
    else
        tail -n 40 "$log" >&2
        failed+=("$preset/$target")
    fi
}

for preset in fuzz fuzz-vector; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    if [ ! -x "build/fuzz/fuzz/$target" ]; then
        echo "fuzz: no target $target" >&2
        failed+=("$target")
        continue
    fi
    fuzz_one fuzz "$target"
done
fuzz_one fuzz-vector string_fuzz

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in build/<preset>/artifacts/)" >&2
    exit 1
fi
