#!/usr/bin/env bash
# What a console shows of tavix-pic's and tavix-editor's text, under wine. A
# console reads a program's bytes in its own code page (936 in a Chinese cmd
# or PowerShell, 437 in many others), so the tools write to one in UTF-16 and
# keep UTF-8 for files and pipes. console_screen runs a tool in a console set
# to a code page and prints that console's screen: under 936 and 437 alike it
# must read as the tool's redirected output does, standard output and
# standard error each, and the redirected output must still be UTF-8.
#
# Then a path in Chinese reaches the tool whole with wine in locales that are
# not Chinese (code pages 1252 and 437): C.UTF-8, and no LANG at all. Without
# LANG wine reads Linux command lines and file names as 7-bit ASCII, so there
# the path comes from a file, and from a Windows program, as cmd passes it.
#
# usage: console_under_wine.sh WINE_RUN WINEPREFIX CONSOLE_SCREEN TAVIX_PIC EDITOR DEMO_IMAGE ARTEFACT_DIR
set -euo pipefail

[ $# -eq 7 ] || {
    echo "usage: $0 WINE_RUN WINEPREFIX CONSOLE_SCREEN TAVIX_PIC EDITOR DEMO_IMAGE ARTEFACT_DIR" >&2
    exit 2
}
wine_run=$1
wine_prefix=$2
console_screen=$3
tavix_pic=$4
editor=$5
image=$(realpath "$6")
work="$7/console-under-wine"
rm -rf "$work"
mkdir -p "$work"
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE

# Wine shows the machine's files on drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
tool=$(windows_path "$tavix_pic")
win_image=$(windows_path "$image")

failed=0
expect_equal() {  # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] && return 0
    echo "FAIL: $1" >&2
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/  /' >&2 || true
    failed=1
}

# The program with standard output and error redirected to FILE.out and
# FILE.err, as a script runs it; prints its exit status.
run_redirected() {  # FILE PROGRAM [ARGUMENT...]
    local file=$1 status=0
    shift
    "$wine_run" "$wine_prefix" "$@" </dev/null >"$file.out" 2>"$file.err" || status=$?
    echo "$status"
}
# The C runtime ends the lines of a file or pipe with "\r\n"; a screen has none.
text_of() { tr -d '\r' <"$1"; }

# The screen goes to FILE.screen; prints the exit status of the program.
run_in_console() {  # FILE CODE_PAGE [CONSOLE_SCREEN OPTION...] PROGRAM [ARGUMENT...]
    local file=$1 status=0
    shift
    "$wine_run" "$wine_prefix" "$console_screen" "$@" </dev/null >"$file.screen" || status=$?
    echo "$status"
}

# The users' language: the tools speak Chinese.
export LANG=zh_CN.UTF-8

expect_equal "info's exit status, redirected" 0 "$(run_redirected "$work/info" "$tavix_pic" info "$image")"
# The bytes as they are in a file: UTF-8.
expect_equal "info's first line in a file, in UTF-8" $'配置: 1M\r' "$(head -n 1 "$work/info.out")"
expect_equal "tavix-pic with a wrong option, its exit status" 2 "$(run_redirected "$work/usage" "$tavix_pic" --bogus)"
expect_equal "tavix-editor --help's exit status, redirected" 0 \
    "$(run_redirected "$work/editor-help" "$editor" --help)"

for code_page in 936 437; do
    at="$work/$code_page"
    expect_equal "info's exit status in console $code_page" 0 \
        "$(run_in_console "$at-info" "$code_page" "$tool" info "$win_image")"
    expect_equal "info's first line in console $code_page" "配置: 1M" "$(head -n 1 "$at-info.screen")"
    expect_equal "info in console $code_page" "$(text_of "$work/info.out")" "$(cat "$at-info.screen")"

    # Standard output to a file, standard error still on the console.
    expect_equal "info's exit status in console $code_page, output to a file" 0 \
        "$(run_in_console "$at-info-to-file" "$code_page" --stdout "$(windows_path "$at-info.out")" \
            "$tool" info "$win_image")"
    expect_equal "the console $code_page, info's output gone to a file" "" "$(cat "$at-info-to-file.screen")"
    cmp "$work/info.out" "$at-info.out" >&2 || { echo "FAIL: info's file from console $code_page" >&2; failed=1; }
    expect_equal "a wrong option's exit status in console $code_page" 2 \
        "$(run_in_console "$at-usage" "$code_page" --stdout "$(windows_path "$at-usage.out")" "$tool" --bogus)"
    expect_equal "the usage on standard error in console $code_page" "$(text_of "$work/usage.err")" \
        "$(cat "$at-usage.screen")"

    expect_equal "tavix-editor --help's exit status in console $code_page" 0 \
        "$(run_in_console "$at-editor-help" "$code_page" "$(windows_path "$editor")" --help)"
    expect_equal "tavix-editor --help in console $code_page" "$(text_of "$work/editor-help.out")" \
        "$(cat "$at-editor-help.screen")"
done

# A path in Chinese, in a locale with a code page of 1252.
mkdir "$work/图片"
cp "$image" "$work/图片/演示镜像.bin"
export LANG=C.UTF-8
run_redirected "$work/info-c-utf8" "$tavix_pic" info "$image" >/dev/null
expect_equal "info on a path in Chinese, its exit status" 0 \
    "$(run_in_console "$work/chinese-path" 437 "$tool" info "$(windows_path "$work/图片/演示镜像.bin")")"
expect_equal "info on a path in Chinese" "$(text_of "$work/info-c-utf8.out")" "$(cat "$work/chinese-path.screen")"

# Without LANG: the tool names the folder it was given, which does not exist.
unset LANG
folder=$(windows_path "$work/没有的文件夹/图片")
printf '%s' "$folder" >"$work/folder-argument.txt"
extract_into_chinese_folder() {  # FILE: prints the exit status
    run_in_console "$1" 437 --argument-file "$(windows_path "$work/folder-argument.txt")" "$tool" extract "$win_image"
}
status=$(extract_into_chinese_folder "$work/chinese-folder")
# Wine's pseudo console once handed back an empty screen here on a clean
# machine, with the right exit status, and in none of the runs since:
# an empty screen is looked at once more. A path that arrives garbled still
# fails, as it shows garbled on both.
if [ ! -s "$work/chinese-folder.screen" ]; then
    echo "the console showed nothing; once more" >&2
    status=$(extract_into_chinese_folder "$work/chinese-folder")
fi
expect_equal "extract into a folder named in Chinese that does not exist, its exit status" 1 "$status"
[[ "$(cat "$work/chinese-folder.screen")" == *"$folder" ]] || {
    echo "FAIL: the folder in Chinese does not come back whole: $(cat "$work/chinese-folder.screen")" >&2
    echo "  the screen's bytes:" >&2
    od -c "$work/chinese-folder.screen" | head -n 8 | sed 's/^/  /' >&2
    failed=1
}
exit "$failed"
