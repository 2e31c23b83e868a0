#!/usr/bin/env bash
# Opens the demo image in the editor the way a user does, on the X display the
# tests run on (tools/with-display.sh): click "打开原始文件", type the image's
# path into the file chooser, then read the four path displays back through the
# clipboard, the one way to see what a real edit control holds. Leaves a
# screenshot of the main window, and ends the editor with Escape.
#
# usage: open_demo_image.sh EDITOR DEMO_IMAGE ARTEFACT_DIR
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 EDITOR DEMO_IMAGE ARTEFACT_DIR" >&2; exit 2; }
editor=$1
image=$(realpath "$2")
artefacts=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }
mkdir -p "$artefacts"

# The main dialog's template, in dialog units; the window keeps its proportions.
readonly template_width=319 template_height=128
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
    import -window root "$artefacts/open-demo-image-failure.png" 2>/dev/null || true
    exit 1
}

# Runs a command every 0.1 s until it succeeds, at most `tries` times.
poll() {
    local tries=$1 try
    shift
    for ((try = 0; try < tries; try++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# xdotool's own name search sees only WM_NAME, which GTK leaves out for a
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

active_window() { xdotool getactivewindow 2>/dev/null; }

main_window_is_active() { [ "$(active_window)" = "$main_window" ]; }

# The file chooser: an editor window that has the focus and is not the main one.
chooser_is_active() {
    local active
    active=$(active_window) || return 1
    [ "$active" != "$main_window" ] && [ "$(xdotool getwindowpid "$active" 2>/dev/null)" = "$editor_pid" ]
}

describe_active_window() {
    local active
    active=$(active_window) || { echo "no window"; return; }
    echo "window $active \"$(xdotool getwindowname "$active" 2>/dev/null)\""
}

editor_has_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }

# Clicks the centre of a control given by its template rectangle (x y w h).
click_control() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$main_window" | grep -E '^(WIDTH|HEIGHT)=')"
    local x=$(((2 * $1 + $3) * WIDTH / (2 * template_width)))
    local y=$(((2 * $2 + $4) * HEIGHT / (2 * template_height)))
    xdotool mousemove --window "$main_window" "$x" "$y" click 1
}

clipboard() { xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }

clipboard_is() { [ "$(clipboard)" = "$1" ]; }

clipboard_is_not() { ! clipboard_is "$1"; }

# Reads the text of an edit control into edit_text: select all and copy. The
# clipboard first holds a marker, so that a copy that never happens cannot
# pass for an earlier one.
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

# Settings in memory: the file chooser neither reads a user's saved state
# nor complains that it cannot store its own.
GSETTINGS_BACKEND=memory "$editor" &
editor_pid=$!

poll 300 find_main_window || fail "no window captioned \"Tavix开机画面修改…\" within 30 s"
xdotool windowactivate --sync "$main_window"
poll 50 main_window_is_active || fail "the main window does not take the focus"

# A window that has only just appeared may not take a click yet; while the
# chooser is open, the main window ignores clicks, so clicking again is safe.
for ((attempt = 1; ; attempt++)); do
    click_control 7 7 50 16  # "打开原始文件"
    poll 50 chooser_is_active && break
    [ "$attempt" -lt 4 ] || fail "no file chooser after clicking \"打开原始文件\"; active: $(describe_active_window)"
done
# Ctrl+L opens the chooser's location field and gives it the keyboard.
xdotool key --clearmodifiers ctrl+l
xdotool type --delay 20 "$image"
xdotool key Return
# A message box after the chooser means the open failed.
poll 100 main_window_is_active || fail "the editor did not come back to its main window; active: $(describe_active_window)"

import -window "$main_window" "$artefacts/main-window.png" || fail "cannot take a screenshot of the main window"

read_edit_control 58 8 202 14
[ "$edit_text" = "$image" ] || fail "the BIN path display shows \"$edit_text\", not \"$image\""
# The three picture displays, from the top: boot picture, menu and broadcast backgrounds.
for row in 36 55 74; do
    read_edit_control 58 "$row" 202 14
    [ "$edit_text" = "$found_text" ] || fail "the picture display at row $row shows \"$edit_text\", not \"$found_text\""
done

xdotool windowactivate --sync "$main_window"
xdotool key Escape
poll 50 editor_has_ended || fail "the editor still runs 5 s after Escape"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
echo "the editor opened $image, found its pictures and closed on Escape"
