#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the
# display tests on a virtual X server; builds, installs and checks the Debian
# package; then every test again under the sanitizers, and each fuzzer for a
# few seconds; last the Windows build, its tests and the editor under wine,
# and its zip.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset ci
cmake --build --preset ci
tools/with-display.sh ctest --preset ci
# The Debian package from a Release build, installed and checked.
tools/test-deb-package.sh
# Everything once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake --preset asan
cmake --build --preset asan
tools/with-display.sh ctest --preset asan
# Each fuzzer briefly, from its seed corpus: under a minute in all.
tools/run-fuzzers.sh 8
# The Windows programs: static libraries built once into a cache outside the
# checkout (tools/windows/build-deps.sh), a cross build, the tests and the
# editor under wine, and the zip.
tools/windows/build-deps.sh >/dev/null
cmake --preset windows
cmake --build --preset windows
tools/with-display.sh ctest --preset windows
cpack --preset windows
