#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the
# display tests on virtual X servers; builds, installs and checks the Debian
# package; then every test again under the sanitizers, and each fuzzer for a
# few seconds; last the Windows build, its tests and the editor under wine,
# and its zip. Prints how long each phase took at the end.
#
#   ./test.sh            everything
#   ./test.sh --quick    the Linux build and its tests only: the loop while working
set -euo pipefail
cd "$(dirname "$0")"

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

# Each phase is timed; the table is printed however the script ends, so a
# failing run still shows where its minutes went.
phases=()
phase() {  # NAME COMMAND [ARGUMENT...]
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    phases+=("$(printf '%-34s %4d:%02d' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}
print_phases() {
    local status=$?
    echo "== phases of ./test.sh (minutes:seconds)"
    printf '  %s\n' "${phases[@]}"
    printf '  %-34s %4d:%02d\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
    [ "$status" -eq 0 ] || echo "  (stopped by a failure in the phase after the last one shown)"
}
trap print_phases EXIT

quietly() { "$@" >/dev/null; }

build() {  # PRESET: configures and builds it
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

phase "packages" tools/install-deps.sh
phase "build" build ci
phase "tests" tools/run-tests.sh ci
$quick && exit 0

# The Debian package from a Release build, installed and checked.
phase "package" tools/test-deb-package.sh
# Everything once more under AddressSanitizer and UndefinedBehaviorSanitizer.
phase "sanitizer build" build asan
phase "sanitizer tests" tools/run-tests.sh asan
# Each fuzzer briefly, from its seed corpus.
phase "fuzzers" tools/run-fuzzers.sh 8
# The Windows programs: static libraries built once into a cache outside the
# checkout (tools/windows/build-deps.sh), a cross build, the tests and the
# editor under wine, and the zip.
phase "windows libraries" quietly tools/windows/build-deps.sh
phase "windows build" build windows
# One at a time: wine's CreateProcess now and then fails with an internal
# error (1359) when two programs of one prefix start together.
phase "windows tests" env TAVIX_TEST_JOBS=1 tools/run-tests.sh windows
phase "windows zip" cpack --preset windows
