#!/usr/bin/env bash
# Runs a CTest preset with both cores at work: the display tests each take
# one of two private X displays (tools/with-display.sh), so two of them never
# share a screen, a focus or a clipboard, and the rest run beside them.
# TAVIX_TEST_JOBS=1 runs one test at a time.
#   tools/run-tests.sh PRESET [CTEST ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
readonly jobs=${TAVIX_TEST_JOBS:-2}

[ $# -gt 0 ] || { echo "usage: $0 PRESET [CTEST ARGUMENT...]" >&2; exit 2; }
if [ -z "${TAVIX_DISPLAY_RESOURCES:-}" ]; then
    exec tools/with-display.sh --displays "$jobs" "$PWD/tools/run-tests.sh" "$@"
fi
preset=$1
shift
exec ctest --preset "$preset" --parallel "$jobs" --resource-spec-file "$TAVIX_DISPLAY_RESOURCES" "$@"
