#!/usr/bin/env bash
# Opens the demo image in the editor the way a user does, on the X display the
# tests run on (tools/with-display.sh): click "打开原始文件", type the image's
# path into the file chooser, then read the four path displays back through the
# clipboard, the one way to see what a real edit control holds. Then opens a
# file that is no dump, for a message box. Everything in the language of
# LANG. Leaves screenshots of the main window and the message box, and ends
# the editor with Escape.
#
# usage: open_demo_image.sh EDITOR DEMO_IMAGE ARTEFACT_DIR
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 EDITOR DEMO_IMAGE ARTEFACT_DIR" >&2; exit 2; }
editor=$1
image=$(realpath "$2")
artefacts=$3
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }
mkdir -p "$artefacts"
source "$(dirname "$0")/editor_session.sh"

found_text=$(translated '已发现!')
readonly found_text
language=$(screenshot_language)

start_editor
open_image_by_chooser "$image"

import -window "$main_window" "$artefacts/main-window-$language.png" || fail "cannot take a screenshot of the main window"

read_edit_control 58 8 202 14
[ "$edit_text" = "$image" ] || fail "the BIN path display shows \"$edit_text\", not \"$image\""
# The three picture displays, from the top: boot picture, menu and broadcast backgrounds.
for row in 36 55 74; do
    read_edit_control 58 "$row" 202 14
    [ "$edit_text" = "$found_text" ] || fail "the picture display at row $row shows \"$edit_text\", not \"$found_text\""
done

# This script is no 1M or 2M dump: the editor says so in message boxes of the
# language, captioned "Error:" as the editor's errors are.
click_for_window 7 7 50 16  # "打开原始文件"
answer_open_chooser "$(realpath "$0")"
error_caption=$(translated 'Error:')
poll 50 active_caption_is "$error_caption" || fail "no message box captioned \"$error_caption\" after opening $0"
import -window "$(active_window)" "$artefacts/message-box-$language.png" || fail "cannot take a screenshot of the message box"
# Its wrong size first, then that it holds no picture block: each box is
# closed with Return.
for ((box = 0; box < 5; box++)); do
    main_window_is_active && break
    active_caption_is "$error_caption" && xdotool key Return
    sleep 0.5
done
back_to_main_window "the message boxes did not close"

close_editor
echo "the editor opened $image, found its pictures, refused $0 in a message box and closed on Escape, in $language"
