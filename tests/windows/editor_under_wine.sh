#!/usr/bin/env bash
# The Windows editor as a repair technician uses it, under wine on the X
# display the tests run on (tools/with-display.sh): open the demo image
# through the Windows open dialog and read "已发现!" back from the picture
# displays, replace the boot picture with a PNG, compose, save the image,
# and hold it to what tavix-pic compose makes of the same image and PNG, the
# Windows tool's and, where one is built, the Linux tool's, byte for byte.
# Then the about box through the system menu, Escape to close it, Escape to
# end the editor with status 0. Leaves screenshots in ARTEFACT_DIR.
#
# usage: editor_under_wine.sh WINE_RUN WINEPREFIX EDITOR TAVIX_PIC POST_SYSTEM_COMMAND
#                             READ_CONTROL_TEXT DEMO_IMAGE PNG ARTEFACT_DIR [LINUX_TAVIX_PIC]
set -euo pipefail

[ $# -ge 9 ] && [ $# -le 10 ] || {
    echo "usage: $0 WINE_RUN WINEPREFIX EDITOR TAVIX_PIC POST_SYSTEM_COMMAND READ_CONTROL_TEXT DEMO_IMAGE PNG ARTEFACT_DIR [LINUX_TAVIX_PIC]" >&2
    exit 2
}
wine_run=$1
wine_prefix=$2
editor=$3
tavix_pic=$4
post_system_command=$5
read_control_text=$6
image=$(realpath "$7")
png=$(realpath "$8")
artefacts=$9
linux_tavix_pic=${10:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }

readonly about_caption='关于 Tavix'
readonly found_text='已发现!'
readonly sc_keymenu=0xF100

work="$artefacts/editor-under-wine"
rm -rf "$work"
mkdir -p "$work"
# The users' language: Chinese file dialogs and code page 936, as on their Windows.
export LANG=zh_CN.UTF-8 LC_ALL= LANGUAGE=

source "$(dirname "$0")/../e2e/editor_session.sh"

# Wine shows the machine's files on drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

window_named() {  # caption start: the visible window whose caption begins so
    local window
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        if [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$1"* ]]; then
            echo "$window"
            return 0
        fi
    done
    return 1
}
# Wine's windows belong to wine's own processes, not the one started here:
# they are found by caption.
find_main_window() { main_window=$(window_named "$caption_start"); }
other_window_is_active() { local active; active=$(active_window) && [ "$active" != "$main_window" ]; }
active_caption_starts() { [[ "$(xdotool getwindowname "$(active_window)" 2>/dev/null)" == "$1"* ]]; }

# The file dialogs of Windows, open and save alike, open with the keyboard
# in the file name field, which takes a whole path.
answer_file_dialog() {
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$(windows_path "$1")"
    xdotool key Return
}
answer_open_chooser() { answer_file_dialog "$1"; }
answer_save_chooser() { answer_file_dialog "$1"; }

"$wine_run" "$wine_prefix" "$editor" &
editor_pid=$!
poll 600 find_main_window || fail "no window captioned \"$caption_start…\" within 60 s"
xdotool windowactivate --sync "$main_window"
poll 50 main_window_is_active || fail "the main window does not take the focus"

# The displays' text as Windows gives it to another program: wine's
# clipboard now and then never passes a copy on to X.
control_text() {  # control identifier
    "$wine_run" "$wine_prefix" "$read_control_text" "$caption_start" "$1" || fail "cannot read control $1"
}

open_image_by_chooser "$image"
edit_text=$(control_text 1000)  # the BIN path
[ "$edit_text" = "$(windows_path "$image")" ] || fail "the BIN path display shows \"$edit_text\""
for control in 1009 1010 1011; do  # boot picture, menu and broadcast backgrounds
    edit_text=$(control_text "$control")
    [ "$edit_text" = "$found_text" ] || fail "the picture display $control shows \"$edit_text\", not \"$found_text\""
done

edit_with_png "$work" "$png"
xdotool mousemove --window "$main_window" 0 0
import -window root "$artefacts/editor-under-wine.png" || fail "cannot take a screenshot"

# The system menu as Alt+Space opens it; its last item is the about box.
"$wine_run" "$wine_prefix" "$post_system_command" "$caption_start" "$sc_keymenu" 32 ||
    fail "cannot open the system menu"
sleep 1
xdotool key Up Return
poll 100 active_caption_starts "$about_caption" || fail "no about box; active: $(describe_active_window)"
import -window root "$artefacts/about-under-wine.png" || fail "cannot take a screenshot"
xdotool key Escape
back_to_main_window "the about box did not close on Escape"
xdotool key Escape
poll 100 editor_has_ended || fail "the editor still runs 10 s after Escape"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"

"$wine_run" "$wine_prefix" "$tavix_pic" compose "$(windows_path "$image")" --boot "$(windows_path "$png")" \
    -o "$(windows_path "$work/tavix-pic.bin")" >"$work/tavix-pic.txt" ||
    fail "tavix-pic.exe compose failed: $(cat "$work/tavix-pic.txt")"
cmp "$work/new.bin" "$work/tavix-pic.bin" || fail "the editor's image differs from tavix-pic.exe's"
if [ -n "$linux_tavix_pic" ]; then
    "$linux_tavix_pic" compose "$image" --boot "$png" -o "$work/linux-tavix-pic.bin" >"$work/linux-tavix-pic.txt" ||
        fail "the Linux tavix-pic compose failed: $(cat "$work/linux-tavix-pic.txt")"
    cmp "$work/new.bin" "$work/linux-tavix-pic.bin" || fail "the Windows editor's image differs from the Linux tool's"
fi
echo "the Windows editor opened $image, composed $png into it as tavix-pic does${linux_tavix_pic:+ (on Windows and on Linux)}, showed its about box and closed on Escape"
