#!/usr/bin/env bash
# Writes the message ids of the program's sources, as xgettext finds them,
# to the template named: Message("...") and Message("context", "..."), and
# TRANSLATABLE("...") for texts kept as plain bytes (dialog templates).
#
# usage: tools/extract-messages.sh OUTPUT.pot
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT.pot" >&2; exit 2; }
output=$(realpath -m "$1")
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- 'core/*.cpp' 'core/*.h' 'media/*.cpp' 'media/*.h' 'platform/*.cpp' \
    'platform/*.h' 'ui/*.cpp' 'ui/*.h' 'cli/*.cpp' 'cli/*.h' 'res/*.cpp' 'res/*.h' | LC_ALL=C sort)
# Sources not yet committed are messages all the same.
mapfile -t untracked < <(git ls-files --others --exclude-standard -- core media platform ui cli res |
    grep -E '\.(cpp|h)$' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Message:1,1t --keyword=Message:1c,2,2t \
    --keyword=TRANSLATABLE --add-comments --no-wrap --sort-by-file --package-name=tavix \
    --msgid-bugs-address=none --output="$output" "${sources[@]}" "${untracked[@]}"
