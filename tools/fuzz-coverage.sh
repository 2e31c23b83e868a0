#!/usr/bin/env bash
# Which lines of core/ the fuzz corpora reach: replays every target's seed
# corpus and the working corpus that tools/run-fuzzers.sh grew, in a build
# with clang's source-based coverage, and prints llvm-cov's report for core/.
#   tools/fuzz-coverage.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz-coverage
flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DTAVIX_BUILD_EDITOR=OFF -DTAVIX_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
cmake --build "$build" --target "${targets[@]/%/_replay}"

rm -rf "$build/profiles"
mkdir -p "$build/profiles"
binaries=()
for target in "${targets[@]}"; do
    inputs=("fuzz/corpus/$target")
    [ -d "build/fuzz/corpus/$target" ] && [ -n "$(ls -A "build/fuzz/corpus/$target")" ] &&
        inputs+=("build/fuzz/corpus/$target")
    LLVM_PROFILE_FILE="$build/profiles/$target.profraw" "$build/fuzz/${target}_replay" "${inputs[@]}" >/dev/null
    binaries+=(-object "$build/fuzz/${target}_replay")
done
llvm-profdata-14 merge -sparse "$build"/profiles/*.profraw -o "$build/profiles/all.profdata"
llvm-cov-14 report -instr-profile="$build/profiles/all.profdata" "${binaries[@]:1}" \
    "$(pwd)/core"
