#!/usr/bin/env bash
# `tavix-editor --help` and `--version` answer on standard output and exit
# 0, without a display and so without a window, as the manual page says; a
# standard output that takes nothing is a failure.
#
# usage: prints_usage_and_version.sh EDITOR VERSION
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 EDITOR VERSION" >&2; exit 2; }
editor=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# No display at all: a program that tried to open a window would fail here.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY "$editor" "$@"; }

status=0
headless --help >"$scratch/out" 2>"$scratch/err" || status=$?
[ "$status" -eq 0 ] || fail "--help ended with status $status: $(cat "$scratch/err")"
[ ! -s "$scratch/err" ] || fail "--help wrote to standard error: $(cat "$scratch/err")"
head -n 1 "$scratch/out" | grep -qx '用法:' || fail "--help does not begin with its usage: $(head -n 3 "$scratch/out")"
for line in '  tavix-editor [BIN 文件]' '  tavix-editor --help' '  tavix-editor --version'; do
    grep -qxF -- "$line" "$scratch/out" || fail "--help lacks \"$line\""
done

status=0
headless --version >"$scratch/out" 2>"$scratch/err" || status=$?
[ "$status" -eq 0 ] || fail "--version ended with status $status: $(cat "$scratch/err")"
[ "$(cat "$scratch/out")" = "tavix-editor $version" ] || fail "--version printed \"$(cat "$scratch/out")\""

# Either request wins over an image to open.
status=0
headless dump.bin --version >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 0 ] && [ "$(cat "$scratch/out")" = "tavix-editor $version" ] ||
    fail "--version after an image name: status $status, \"$(cat "$scratch/out")\""

# In the language --lang names, over the system's (CTest gives Simplified
# Chinese); a name the editor does not have is refused, before any window.
headless --help >"$scratch/chinese"
for language in en zh_TW; do
    headless --lang "$language" --help >"$scratch/out" || fail "--lang $language --help failed"
    ! cmp -s "$scratch/out" "$scratch/chinese" || fail "--lang $language --help printed the Chinese usage"
    grep -qxF -- '  tavix-editor --help' "$scratch/out" || fail "--lang $language --help prints no usage"
done
status=0
headless --lang fr dump.bin >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--lang fr ended with status $status"
head -n 1 "$scratch/out" | grep -q -- '^--lang .*: fr$' || fail "--lang fr is not refused: $(head -n 1 "$scratch/out")"

status=0
headless --help >/dev/full 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "--help into a full disk ended with status 0"
echo "tavix-editor --help and --version answered without a display"
