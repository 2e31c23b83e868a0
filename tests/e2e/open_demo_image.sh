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
source "$(dirname "$0")/editor_session.sh"

readonly found_text='已发现!'

start_editor
open_image_by_chooser "$image"

import -window "$main_window" "$artefacts/main-window.png" || fail "cannot take a screenshot of the main window"

read_edit_control 58 8 202 14
[ "$edit_text" = "$image" ] || fail "the BIN path display shows \"$edit_text\", not \"$image\""
# The three picture displays, from the top: boot picture, menu and broadcast backgrounds.
for row in 36 55 74; do
    read_edit_control 58 "$row" 202 14
    [ "$edit_text" = "$found_text" ] || fail "the picture display at row $row shows \"$edit_text\", not \"$found_text\""
done

close_editor
echo "the editor opened $image, found its pictures and closed on Escape"
