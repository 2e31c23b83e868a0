#!/usr/bin/env bash
# Starts the editor with an image on its command line, as a file manager
# does, on the X display the tests run on (tools/with-display.sh); reads the
# path displays back through the clipboard, the one way to see what a real
# edit control holds; looks for its thumbnails; checks what the window
# manager lets the user do with the window; and ends the editor with Escape.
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

readonly found_text='已发现!'

source "$(dirname "$0")/../e2e/editor_session.sh"

start_editor "$image"
read_edit_control 58 8 202 14
[ "$edit_text" = "$image" ] || fail "the BIN path display shows \"$edit_text\", not \"$image\""
read_edit_control 58 36 202 14
[ "$edit_text" = "$found_text" ] || fail "the boot picture display shows \"$edit_text\", not \"$found_text\""

# The three thumbnails: the strip's half of the window in colour, where
# without pictures it is grey (mean saturation 0.43 against 0.05).
strip_in_colour() {
    local saturation
    saturation=$(import -window "$main_window" png:- 2>/dev/null | convert png:- -gravity south -crop 100%x50%+0+0 \
        +repage -colorspace HSL -channel G -separate -format '%[fx:mean]' info: 2>/dev/null) || return 1
    awk -v saturation="$saturation" 'BEGIN { exit !(saturation > 0.2) }'
}
poll 50 strip_in_colour || fail "the picture strip shows no thumbnails"

# The template gives a fixed size, a minimize box and a close box; a window
# of fixed size is neither resized nor maximised.
actions=$(xprop -id "$main_window" _NET_WM_ALLOWED_ACTIONS)
for allowed in MINIMIZE CLOSE MOVE; do
    [[ "$actions" == *"_NET_WM_ACTION_$allowed"* ]] || fail "the window cannot $allowed: $actions"
done
for refused in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    [[ "$actions" != *"_NET_WM_ACTION_$refused"* ]] || fail "the window allows $refused: $actions"
done

close_editor
echo "the editor opened $image from its command line and closed on Escape"
