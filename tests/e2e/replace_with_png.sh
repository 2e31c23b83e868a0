#!/usr/bin/env bash
# A repair technician's edit, through the real GTK file chooser: open the
# demo image, replace the boot picture with a PNG, save the menu and
# broadcast backgrounds (which chooses them as they are), compose, and save
# the image. The saved image must equal what `tavix-pic compose` makes of
# the same image and PNG, byte for byte. Leaves a screenshot of the editor
# with its picture strip, for the user guide.
#
# usage: replace_with_png.sh EDITOR TAVIX_PIC DEMO_IMAGE PNG ARTEFACT_DIR
set -euo pipefail

[ $# -eq 5 ] || { echo "usage: $0 EDITOR TAVIX_PIC DEMO_IMAGE PNG ARTEFACT_DIR" >&2; exit 2; }
editor=$1
tavix_pic=$2
image=$(realpath "$3")
png=$(realpath "$4")
artefacts=$5
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }
mkdir -p "$artefacts"
source "$(dirname "$0")/editor_session.sh"

work="$artefacts/replace-with-png"
rm -rf "$work"
mkdir -p "$work"

start_editor
open_image_by_chooser "$image"

click_for_window 289 35 23 14  # "替换" of the boot picture
answer_open_chooser "$png"
back_to_main_window "the editor did not take $png as the boot picture"

click_for_window 263 55 23 14  # "保存" of the menu background
answer_save_chooser "$work/menu.mpg"
back_to_main_window "the menu background was not saved"
click_for_window 263 75 23 14  # "保存" of the broadcast background
answer_save_chooser "$work/broadcast.mpg"
back_to_main_window "the broadcast background was not saved"

# Compose ends with a message box: Return presses its OK.
click_for_window 92 105 50 16  # "合成新画面"
xdotool key Return
back_to_main_window "the success message of compose did not close"

click_for_window 177 105 50 16  # "保存Bin文件"
answer_save_chooser "$work/new.bin"
back_to_main_window "the image was not saved"
[ -f "$work/new.bin" ] || fail "no image was saved"

# The pointer off the strip, so that the picture shows without its hand.
xdotool mousemove --window "$main_window" 0 0
# 256 colours: the user guide carries it, and a dialog needs no more.
import -window "$main_window" -colors 256 "PNG8:$artefacts/editor-zh-CN.png" \
    || fail "cannot take a screenshot of the main window"
close_editor

"$tavix_pic" compose "$image" --boot "$png" -o "$work/tavix-pic.bin" >"$work/tavix-pic.txt" \
    || fail "tavix-pic compose failed: $(cat "$work/tavix-pic.txt")"
cmp "$work/new.bin" "$work/tavix-pic.bin" || fail "the editor's image differs from tavix-pic's"
echo "the editor's image with $png as the boot picture equals tavix-pic compose's"
