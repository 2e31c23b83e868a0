#!/usr/bin/env bash
# The questions that keep a slip from losing a file or work, on the real GTK
# windows: saving the image over the opened dump raises the chooser's own
# question, and declining it keeps the dump; a name typed without extension
# is asked about as the file it becomes; accepting replaces the file, and
# the status line says where the image went. A replaced picture not composed
# yet is asked about before the image is saved; quitting after a compose
# without a save asks, and Cancel keeps the editor open. Leaves a screenshot
# of each question and of the status line in ARTEFACT_DIR.
#
# usage: asks_before_losing_work.sh EDITOR DEMO_IMAGE PNG ARTEFACT_DIR
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 EDITOR DEMO_IMAGE PNG ARTEFACT_DIR" >&2; exit 2; }
editor=$1
png=$(realpath "$3")
artefacts=$4
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }
mkdir -p "$artefacts"
source "$(dirname "$0")/editor_session.sh"

work="$artefacts/asks-before-losing-work"
rm -rf "$work"
mkdir -p "$work"
# Typed names stay ASCII: xdotool types other characters unreliably.
dump="$work/dump.bin"
cp "$2" "$dump"
printf 'old' >"$work/copy.bin"

# A window of the editor other than the main one and the given one.
question_window=""
find_question_window() {
    local active
    active=$(active_window) || return 1
    [ "$active" != "$main_window" ] && [ "$active" != "$1" ] &&
        [ "$(xdotool getwindowpid "$active" 2>/dev/null)" = "$editor_pid" ] || return 1
    question_window=$active
}

# Types a name into the save chooser and presses Return until a window other
# than the chooser and the main one is active: the question about replacing.
# Delete first takes away what the chooser completed the name with.
save_expecting_question() {  # path what
    local chooser attempt
    chooser=$(active_window)
    question_window=""
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Delete
    for ((attempt = 0; attempt < 3; attempt++)); do
        xdotool key Return
        poll 20 find_question_window "$chooser" && break
    done
    [ -n "$question_window" ] || fail "no question before $2; active: $(describe_active_window)"
    sleep 0.5  # drawn, for the screenshot
}

window_is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

window_is_active() { [ "$(active_window)" = "$1" ]; }

# The chooser is captioned as Windows captions its save dialog.
active_window_is_a_save_chooser() { [ "$(xdotool getwindowname "$(active_window)" 2>/dev/null)" = "另存为" ]; }

shot() { import -window root "$artefacts/$1.png" || fail "cannot take a screenshot $1"; }

start_editor
open_image_by_chooser "$dump"
xdotool mousemove --window "$main_window" 0 0

# Over the opened dump, named in full: GTK's chooser asks. Cancel goes back
# to the chooser; cancelling that leaves the dump as it was.
click_for_window 177 105 50 16  # "保存Bin文件"
chooser=$(active_window)
save_expecting_question "$dump" "saving over the opened dump"
window_is_viewable "$chooser" || fail "the question over the dump is not the chooser's own"
shot question-gtk-replace
xdotool key Escape
poll 50 window_is_active "$chooser" || fail "declining did not go back to the chooser; active: $(describe_active_window)"
xdotool key Escape
back_to_main_window "the chooser did not close on Escape"
cmp -s "$dump" "$2" || fail "declining the question changed the dump"

# The dump's name without extension: the editor asks about the file it
# becomes, in the chooser's words; declining brings the chooser back.
click_for_window 177 105 50 16
chooser=$(active_window)
save_expecting_question "${dump%.bin}" "saving over the dump named without extension"
! window_is_viewable "$chooser" || fail "the chooser asked about the name as typed, not the editor about dump.bin"
shot question-typed-without-extension
xdotool key Escape
poll 50 active_window_is_a_save_chooser || fail "declining did not bring the chooser back; active: $(describe_active_window)"
sleep 0.5  # ready for keys
xdotool key Escape
back_to_main_window "the chooser did not close on Escape"
cmp -s "$dump" "$2" || fail "declining the question changed the dump"

# Accepted: the file is replaced, and the status line says so.
click_for_window 177 105 50 16
save_expecting_question "$work/copy.bin" "saving over a copy"
xdotool key Return  # "替换", the question's default
back_to_main_window "replacing the copy did not come back to the main window"
# The main window is active again as the question closes, before the write.
poll 50 cmp -s "$work/copy.bin" "$2" || fail "the accepted question did not replace the copy with the image"
shot status-after-save

# A replaced picture, not composed: saving asks first; Cancel writes nothing.
click_for_window 289 35 23 14  # "替换" of the boot picture
answer_open_chooser "$png"
back_to_main_window "the editor did not take $png as the boot picture"
click_for_window 177 105 50 16
sleep 0.5
shot question-save-before-compose
xdotool key Escape
back_to_main_window "the question before saving did not close on Escape"
[ "$(ls "$work" | wc -l)" -eq 2 ] || fail "cancelling wrote a file: $(ls "$work")"

# Composed and not saved: every way out asks; Cancel stays, No quits.
save_backgrounds "$work"
click_for_window 92 105 50 16  # "合成新画面"
sleep 0.5
xdotool key Return
back_to_main_window "the success message of compose did not close"

xdotool key Escape
poll 50 other_window_is_active || fail "Escape after a compose asked nothing; active: $(describe_active_window)"
sleep 0.5
shot question-quit-unsaved
xdotool key Escape
back_to_main_window "cancelling the question did not go back to the editor"
editor_has_ended && fail "the editor ended although the question was cancelled"

click_for_window 262 105 50 16  # "退出"
sleep 0.5
xdotool key --clearmodifiers alt+n  # "否": quit without saving
poll 50 editor_has_ended || fail "the editor still runs after answering No; active: $(describe_active_window)"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
cmp -s "$dump" "$2" || fail "the dump changed"
echo "the editor asked before replacing a file, before saving without a replaced picture, and before quitting unsaved"
