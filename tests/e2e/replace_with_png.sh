#!/usr/bin/env bash
# A repair technician's edit, through the real GTK file chooser: open the
# demo image, replace the boot picture with a PNG, save the menu and
# broadcast backgrounds (which chooses them as they are), compose, and save
# the image. The saved image must equal what `tavix-pic compose` makes of
# the same image and PNG, byte for byte. Leaves a screenshot of the editor
# with its picture strip, for the user guide of the language of LANG.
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

# A folder per language: the runs in each language go side by side.
work="$artefacts/replace-with-png-$(screenshot_language)"
rm -rf "$work"
mkdir -p "$work"

start_editor
open_image_by_chooser "$image"

edit_with_png "$work" "$png"

# The pointer off the strip, so that the picture shows without its hand.
xdotool mousemove --window "$main_window" 0 0
# 256 colours: the user guide carries it, and a dialog needs no more.
import -window "$main_window" -colors 256 "PNG8:$artefacts/editor-$(screenshot_language).png" \
    || fail "cannot take a screenshot of the main window"
close_editor

"$tavix_pic" compose "$image" --boot "$png" -o "$work/tavix-pic.bin" >"$work/tavix-pic.txt" \
    || fail "tavix-pic compose failed: $(cat "$work/tavix-pic.txt")"
cmp "$work/new.bin" "$work/tavix-pic.bin" || fail "the editor's image differs from tavix-pic's"
echo "the editor's image with $png as the boot picture equals tavix-pic compose's"
