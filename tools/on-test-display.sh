#!/usr/bin/env bash
# Runs a display test on the X display CTest gave it: such tests ask for one
# "displays" resource (RESOURCE_GROUPS displays:1), which tools/run-tests.sh
# offers as dNUMBER. Run any other way, the test keeps $DISPLAY.
#   on-test-display.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:d}
    export DISPLAY=":${id%%,*}"
fi
exec "$@"
