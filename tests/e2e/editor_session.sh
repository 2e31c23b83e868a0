# What the end-to-end scripts share: start the editor on the X display the
# tests run on (tools/with-display.sh), find its windows, click its controls
# by their template rectangles, answer the real GTK file chooser by typing,
# and read an edit control back through the clipboard. Sourced, not run.
#
# The sourcing script sets `editor` and `artefacts` and calls start_editor.

# The main dialog's template, in dialog units; the window keeps its proportions.
readonly template_width=319 template_height=284
# The caption begins so in every language.
readonly caption_start='Tavix'

# A text of the program in the language of the environment (LANG), from the
# catalogues the build put beside the editor's folder, as the editor finds
# them; Simplified Chinese texts are their own ids.
translated() {  # text
    TEXTDOMAINDIR="$(dirname "$editor")/../share/locale" gettext --domain=tavix -- "$1"
}
# The language's name in the screenshots' file names: zh-CN, zh-TW, en.
screenshot_language() {
    case "${LANG:-}" in
        zh_CN*) echo zh-CN ;;
        zh_TW* | zh_HK*) echo zh-TW ;;
        *) echo en ;;
    esac
}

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
    import -window root "$artefacts/$(basename "$0" .sh)-failure.png" 2>/dev/null || true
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

# A file chooser or message box: an editor window that has the focus and is
# not the main one.
other_window_is_active() {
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

# Clicks a button (x y w h) until another window of the editor takes the
# focus: a window that has only just appeared may not take a click yet, and
# while a modal window is open the main window ignores clicks, so clicking
# again is safe.
click_for_window() {
    local attempt
    for ((attempt = 1; ; attempt++)); do
        click_control "$@"
        poll 100 other_window_is_active && return 0
        [ "$attempt" -lt 4 ] || fail "no window after clicking the button at $1,$2; active: $(describe_active_window)"
    done
}

# Presses Return in the chooser until it closes, at most three times: its
# field may be completing the name as it was typed, and a completion takes
# the first Return for itself (more often on a busy machine).
confirm_chooser() {  # chooser window
    local attempt
    for ((attempt = 0; attempt < 3; attempt++)); do
        sleep 0.3
        [ "$(active_window)" = "$1" ] || return 0
        xdotool key Return
    done
}

# Answers the open chooser with a path: Ctrl+L opens its location field and
# gives it the keyboard.
answer_open_chooser() {
    local chooser
    chooser=$(active_window)
    xdotool key --clearmodifiers ctrl+l
    type_whole_path "$1"
    confirm_chooser "$chooser"
}

# Answers the save chooser with a path: its name field has the keyboard, and
# takes a whole path.
answer_save_chooser() {
    local chooser
    chooser=$(active_window)
    type_whole_path "$1"
    confirm_chooser "$chooser"
}

# Types a path into the chooser's field that has the keyboard, and reads the
# field back (select all, copy): on a slow build, GTK's completion of a
# folder's name has swallowed the keys typed after it. Types it again until
# the field holds the whole path.
type_whole_path() {  # path
    local attempt
    for attempt in 1 2 3; do
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$1"
        mark_clipboard "nothing copied from the chooser"
        xdotool key --clearmodifiers ctrl+a ctrl+c
        poll 50 clipboard_is "$1" && return 0
    done
    fail "the chooser's field holds \"$(clipboard)\", not \"$1\""
}

# Waits for the main window to be active again: after a chooser, a message
# box in between means the command failed. Converting a picture takes a
# moment, hence the generous wait.
back_to_main_window() {
    poll 600 main_window_is_active || fail "$1; active: $(describe_active_window)"
}

active_caption_is() { [ "$(xdotool getwindowname "$(active_window)" 2>/dev/null)" = "$1" ]; }

clipboard() { xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }

clipboard_is() { [ "$(clipboard)" = "$1" ]; }

clipboard_is_not() { ! clipboard_is "$1"; }

mark_clipboard() {  # marker
    stop "$clipboard_pid"
    printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard_pid=$!
    poll 50 clipboard_is "$1" || fail "cannot put a marker on the clipboard"
}

# Reads the text of an edit control (x y w h) into edit_text: select all and
# copy. The clipboard first holds a marker, so that a copy that never
# happens cannot pass for an earlier one.
edit_text=""
read_edit_control() {
    local marker="nothing copied from the edit at $1,$2"
    mark_clipboard "$marker"
    # The copy reaches X in the editor's own time (under wine now and then not
    # at all on a busy machine): it is tried again before giving up.
    local attempt
    for attempt in 1 2 3; do
        click_control "$@"
        xdotool key --clearmodifiers ctrl+a ctrl+c
        poll 50 clipboard_is_not "$marker" && break
    done
    # Windows ends lines with CR LF.
    edit_text=$(clipboard | tr -d '\r')
}

# Starts the editor with the given arguments. Settings in memory: the file
# chooser neither reads a user's saved state nor complains that it cannot
# store its own.
start_editor() {
    GSETTINGS_BACKEND=memory "$editor" "$@" &
    editor_pid=$!
    poll 300 find_main_window || fail "no window captioned \"$caption_start…\" within 30 s"
    xdotool windowactivate --sync "$main_window"
    poll 50 main_window_is_active || fail "the main window does not take the focus"
}

open_image_by_chooser() {
    click_for_window 7 7 50 16  # "打开原始文件"
    answer_open_chooser "$1"
    back_to_main_window "the editor did not come back to its main window after opening $1"
}

# Saves the menu and broadcast backgrounds into WORK, which chooses them as
# they are.
save_backgrounds() {  # work
    # The left part of "保存": English moves the button 13 units to the left.
    click_for_window 263 55 10 14  # "保存" of the menu background
    answer_save_chooser "$1/menu.mpg"
    back_to_main_window "the menu background was not saved"
    click_for_window 263 75 10 14  # "保存" of the broadcast background
    answer_save_chooser "$1/broadcast.mpg"
    back_to_main_window "the broadcast background was not saved"
}

# The typical edit after an open: the boot picture replaced with PNG, the
# menu and broadcast backgrounds saved into WORK (which chooses them as they
# are), compose, and the image saved as WORK/new.bin.
edit_with_png() {  # work png
    click_for_window 289 35 23 14  # "替换" of the boot picture
    answer_open_chooser "$2"
    back_to_main_window "the editor did not take $2 as the boot picture"
    save_backgrounds "$1"

    # Compose ends with a message box: Return presses its OK once the box
    # has the keyboard.
    click_for_window 92 105 50 16  # "合成新画面"
    local success
    success=$(translated '成功:')
    poll 600 active_caption_is "$success" || fail "no message box captioned \"$success\" after compose"
    sleep 0.3
    xdotool key Return
    back_to_main_window "the success message of compose did not close"

    click_for_window 177 105 50 16  # "保存Bin文件"
    answer_save_chooser "$1/new.bin"
    back_to_main_window "the image was not saved"
    # The chooser closes before the save writes, reads back and renames the
    # file: a slow machine (or a sanitizer build) takes a moment.
    poll 300 test -f "$1/new.bin" || fail "no image was saved"
}

# Escape closes the editor, which must end with status 0.
close_editor() {  # [seconds it may take, 5 unless given: wine takes longer]
    local seconds=${1:-5}
    xdotool windowactivate --sync "$main_window"
    xdotool key Escape
    poll $((seconds * 10)) editor_has_ended || fail "the editor still runs $seconds s after Escape"
    local status=0
    wait "$editor_pid" || status=$?
    editor_pid=""
    [ "$status" -eq 0 ] || fail "the editor ended with status $status"
}
