#!/usr/bin/env bash
# Starts the editor with an image on its command line, as a file manager
# does, on the X display the tests run on (tools/with-display.sh); reads the
# path displays back through the clipboard, the one way to see what a real
# edit control holds; checks what the window manager lets the user do with
# the window; and ends the editor with Escape.
#
# usage: open_from_command_line.sh EDITOR IMAGE ARTEFACT_DIR
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 EDITOR IMAGE ARTEFACT_DIR" >&2; exit 2; }
editor=$1
artefacts=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }
# A folder with a Chinese name, as users' folders often have.
rm -rf "$artefacts"
mkdir -p "$artefacts/画面"
image="$(realpath "$artefacts")/画面/原始.bin"
cp "$2" "$image"

readonly template_width=319 template_height=274
readonly caption_start='Tavix开机画面修改'
readonly found_text='已发现!'

editor_pid=""
clipboard_pid=""
main_window=""

stop() {  # pid: ends a process this script started, if it still runs
    if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$clipboard_pid"
    stop "$editor_pid"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$artefacts/failure.png" 2>/dev/null || true
    exit 1
}

poll() {  # tries command...: runs the command every 0.1 s until it succeeds
    local tries=$1 try
    shift
    for ((try = 0; try < tries; try++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# xdotool's name search sees only WM_NAME, which GTK leaves out for a
# Chinese caption; getwindowname reads _NET_WM_NAME.
find_main_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null); do
        if [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$caption_start"* ]]; then
            main_window=$window
            return 0
        fi
    done
    return 1
}

main_window_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main_window" ]; }

editor_has_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }

click_control() {  # x y w h: the centre of a control's template rectangle
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$main_window" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$main_window" "$(((2 * $1 + $3) * WIDTH / (2 * template_width)))" \
        "$(((2 * $2 + $4) * HEIGHT / (2 * template_height)))" click 1
}

clipboard() { xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
clipboard_is_not() { ! clipboard_is "$1"; }

# Select all and copy, over a marker, so that a copy that never happens
# cannot pass for an earlier one.
edit_text=""
read_edit_control() {
    local marker="nothing copied from the edit at $1,$2"
    stop "$clipboard_pid"
    printf '%s' "$marker" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard_pid=$!
    poll 50 clipboard_is "$marker" || fail "cannot put a marker on the clipboard"
    click_control "$@"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    poll 50 clipboard_is_not "$marker" || true
    edit_text=$(clipboard)
}

GSETTINGS_BACKEND=memory "$editor" "$image" &
editor_pid=$!

poll 300 find_main_window || fail "no window captioned \"$caption_start…\" within 30 s"
xdotool windowactivate --sync "$main_window"
poll 50 main_window_is_active || fail "the main window does not take the focus"

read_edit_control 58 8 202 14
[ "$edit_text" = "$image" ] || fail "the BIN path display shows \"$edit_text\", not \"$image\""
read_edit_control 58 36 202 14
[ "$edit_text" = "$found_text" ] || fail "the boot picture display shows \"$edit_text\", not \"$found_text\""

# The template gives a fixed size, a minimize box and a close box; a window
# of fixed size is neither resized nor maximised.
actions=$(xprop -id "$main_window" _NET_WM_ALLOWED_ACTIONS)
for allowed in MINIMIZE CLOSE MOVE; do
    [[ "$actions" == *"_NET_WM_ACTION_$allowed"* ]] || fail "the window cannot $allowed: $actions"
done
for refused in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    [[ "$actions" != *"_NET_WM_ACTION_$refused"* ]] || fail "the window allows $refused: $actions"
done

xdotool windowactivate --sync "$main_window"
xdotool key Escape
poll 50 editor_has_ended || fail "the editor still runs 5 s after Escape"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
echo "the editor opened $image from its command line and closed on Escape"
