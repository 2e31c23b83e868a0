#!/usr/bin/env bash
# THIRD-PARTY-NOTICES must quote the FFmpeg the Windows programs carry: the
# Debian source version and the configure line that tools/windows/build-deps.sh
# recorded in the prefix it built them into.
#
# usage: notices_match_build.sh BUILD_INFO NOTICES
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_INFO NOTICES" >&2; exit 2; }

version=$(sed -n 's/^FFmpeg: Debian source package ffmpeg //p' "$1")
configure=$(sed -n '/^FFmpeg: /{n;s/^configure //p}' "$1")
[ -n "$version" ] && [ -n "$configure" ] || { echo "FAIL: no FFmpeg build recorded in $1" >&2; exit 1; }
# The notices wrap the line with backslashes; as one line of single spaces:
notices=$(sed 's/\\$//' "$2" | tr -s ' \n' '  ')
[[ "$notices" == *"ffmpeg=$version"* ]] || { echo "FAIL: $2 does not name ffmpeg $version" >&2; exit 1; }
[[ "$notices" == *"./configure $configure "* ]] || {
    echo "FAIL: $2 does not quote the configure line: $configure" >&2
    exit 1
}
echo "THIRD-PARTY-NOTICES quotes ffmpeg $version and its configure line"
