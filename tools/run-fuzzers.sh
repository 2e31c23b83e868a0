#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   tools/run-fuzzers.sh SECONDS [TARGET...]
# Each target starts from its committed seed corpus (fuzz/corpus/TARGET) and
# grows a working corpus in build/fuzz/corpus/TARGET, kept between runs. An
# input that breaks a property is saved as build/fuzz/crashes/TARGET-*; copy
# it into fuzz/corpus/TARGET once fixed, where ctest replays it for good.
# Every target's last statistics line (executions, coverage) is printed at the
# end. The exit status is 1 if any target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/run-fuzzers.sh SECONDS [TARGET...]}
shift
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
logs="$build/logs/${seconds}s"
mkdir -p "$build/crashes" "$logs"
# Runs one target; its exit status goes into its .status file beside its log.
fuzz_one() {
    local target=$1 work="$build/corpus/$1" log="$logs/$1.log" status=0
    mkdir -p "$work"
    # The harness's own checks abort; sanitizer reports end the run as well.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$build/crashes/$target-" \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    echo "$status" >"$logs/$target.status"
}

# Two targets at a time, one a core; each still runs its full time.
readonly jobs=2
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    echo "== $target: ${seconds}s"
    fuzz_one "$target" &
    running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
    if [ "$(cat "$logs/$target.status")" != 0 ]; then
        failed+=("$target")
        tail -n 40 "$logs/$target.log"
    fi
done

echo "== summary"
for target in "${targets[@]}"; do
    log="$logs/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -n 1)
    printf '%-20s %12s executions  %s\n' "$target" "${runs:-?}" "${coverage:-no coverage line}"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "crashes in: ${failed[*]} (inputs in $build/crashes)" >&2
    exit 1
fi
