#!/usr/bin/env bash
# The Windows editor as a repair technician uses it, under wine on the X
# display the tests run on (tools/with-display.sh): open the demo image
# through the Windows open dialog and read "已发现!" back from the picture
# displays, replace the boot picture with a PNG, compose, save the image,
# and hold it to what tavix-pic compose makes of the same image and PNG, the
# Windows tool's and, where one is built, the Linux tool's, byte for byte.
# Then the picture view and the about box, Escape to close each, Escape to
# end the editor with status 0. The file dialogs, Windows' own, show the
# program's icon as its dialogs do.
#
# Then the editor again on screens of 144 and 192 DPI, and in an English
# locale, each opening an image with a Chinese name given on its command
# line. Every window, at every DPI and in every locale: each text of its
# statics, buttons, radio buttons and check boxes fits the control, in the
# dialog's font at the window's DPI, and stands on the line of the text of
# the edit box beside it, and the font has every character of every control
# (check_dialog_text); and the window shows the program's icon at the sizes
# of its DPI. Leaves screenshots in ARTEFACT_DIR.
#
# usage: editor_under_wine.sh WINE_RUN WINEPREFIX EDITOR TAVIX_PIC POST_SYSTEM_COMMAND
#                             READ_CONTROL_TEXT CHECK_DIALOG_TEXT DEMO_IMAGE PNG ARTEFACT_DIR
#                             [LINUX_TAVIX_PIC]
set -euo pipefail

[ $# -ge 10 ] && [ $# -le 11 ] || {
    echo "usage: $0 WINE_RUN WINEPREFIX EDITOR TAVIX_PIC POST_SYSTEM_COMMAND READ_CONTROL_TEXT CHECK_DIALOG_TEXT DEMO_IMAGE PNG ARTEFACT_DIR [LINUX_TAVIX_PIC]" >&2
    exit 2
}
wine_run=$1
base_prefix=$2
editor=$3
tavix_pic=$4
post_system_command=$5
read_control_text=$6
check_dialog_text=$7
image=$(realpath "$8")
png=$(realpath "$9")
artefacts=${10}
linux_tavix_pic=${11:-}
[ -n "${DISPLAY:-}" ] || { echo "no X display: run the tests under tools/with-display.sh" >&2; exit 2; }

readonly view_caption='开机画面'  # the view of the boot picture: its name, then its sizes
readonly sc_keymenu=0xF100
# The dialogs' font, as their templates give it.
readonly dialog_font='MS Shell Dlg' dialog_point_size=9

work="$artefacts/editor-under-wine"
rm -rf "$work"
mkdir -p "$work"
# The users' language: Chinese file dialogs and code page 936, as on their Windows.
export LANG=zh_CN.UTF-8 LC_ALL= LANGUAGE=

source "$(dirname "$0")/../e2e/editor_session.sh"

# The run at hand: its prefix, screen resolution and locale.
wine_prefix=$base_prefix
wine_dpi=96
wine_lang=$LANG
wine() { LANG=$wine_lang TAVIX_WINE_DPI=$wine_dpi "$wine_run" "$wine_prefix" "$@"; }
# A text of the editor in the language of the run's locale.
said() { LANG=$wine_lang translated "$1"; }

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
# in the file name field, which takes a whole path. They are Windows' own,
# and show the program's icon too.
answer_file_dialog() {
    sleep 0.5
    expect_program_icons "$(active_window)" "the file dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$(windows_path "$1")"
    xdotool key Return
}
answer_open_chooser() { answer_file_dialog "$1"; }
answer_save_chooser() { answer_file_dialog "$1"; }

# The displays' text as Windows gives it to another program: wine's
# clipboard now and then never passes a copy on to X.
control_text() {  # control identifier
    wine "$read_control_text" "$caption_start" "$1" || fail "cannot read control $1"
}

# Every text of the window fits its control and stands on the line of its
# row, its font draws every character, and a window of a template's size has
# that many dialog units of its font; what was measured is kept beside the
# screenshots.
expect_texts_fit() {  # caption start, name of the run and window, [template width and height]
    local report="$artefacts/$2-texts.txt"
    wine "$check_dialog_text" "$1" "$dialog_font" "$dialog_point_size" "${@:3}" >"$report" 2>&1 ||
        fail "texts of \"$1\" cut, off their line or drawn as boxes, or the window not the template's size ($2):" \
            "$(grep -v '^ok' "$report")"
}

# The icons wine gives the window manager: width, height and pixels of each,
# the large one first.
icons_of() { xprop -id "$1" -notype -f _NET_WM_ICON 32i ' $0+\n' _NET_WM_ICON | sed 's/^_NET_WM_ICON //'; }

# The main window shows the program's icon, large and small at the sizes of
# the DPI; every other window the same icons, not wine's.
main_icons=""
expect_main_window_icons() {
    local large=$((32 * wine_dpi / 96)) small=$((16 * wine_dpi / 96)) numbers
    main_icons=$(icons_of "$main_window")
    read -ra numbers <<<"${main_icons//,/ }"
    [ "${#numbers[@]}" -eq $((4 + large * large + small * small)) ] &&
        [ "${numbers[*]:0:2}" = "$large $large" ] &&
        [ "${numbers[*]:$((2 + large * large)):2}" = "$small $small" ] ||
        fail "the main window's icons are not ${large}x$large and ${small}x$small at $wine_dpi DPI: ${main_icons:0:60}…"
}
expect_program_icons() {  # window, what it is
    [ "$(icons_of "$1")" = "$main_icons" ] || fail "$2 does not show the program's icon"
}

screenshot() { import -window root "$artefacts/$1.png" || fail "cannot take a screenshot"; }

# The view of the boot picture, opened by a click on its thumbnail: its
# texts and icon, a screenshot, and Escape back to the main window.
look_at_the_picture_view() {  # name of the run
    click_for_window 7 141 97 72
    poll 100 active_caption_starts "$view_caption" || fail "no picture view; active: $(describe_active_window)"
    expect_texts_fit "$view_caption" "view-$1"
    expect_program_icons "$(active_window)" "the picture view"
    screenshot "view-$1"
    xdotool key Escape
    back_to_main_window "the picture view did not close on Escape"
}

# The about box from the system menu, as Alt+Space opens it (its last item),
# the same way; Escape back to the main window.
look_at_the_about_box() {  # name of the run
    wine "$post_system_command" "$caption_start" "$sc_keymenu" 32 || fail "cannot open the system menu"
    sleep 1
    xdotool key Up Return
    poll 100 active_caption_starts "$(said '关于 Tavix')" || fail "no about box; active: $(describe_active_window)"
    expect_texts_fit "$(said '关于 Tavix')" "about-$1" 235 55
    expect_program_icons "$(active_window)" "the about box"
    screenshot "about-$1"
    xdotool key Escape
    back_to_main_window "the about box did not close on Escape"
}

start_windows_editor() {  # [argument]
    wine "$editor" "$@" &
    editor_pid=$!
    poll 600 find_main_window || fail "no window captioned \"$caption_start…\" within 60 s"
    xdotool windowactivate --sync "$main_window"
    poll 50 main_window_is_active || fail "the main window does not take the focus"
}

# The BIN path display shows the path, and each picture display "已发现!".
displays_show_opened() {  # path
    [ "$(wine "$read_control_text" "$caption_start" 1000)" = "$(windows_path "$1")" ] || return 1
    local control
    for control in 1009 1010 1011; do  # boot picture, menu and broadcast backgrounds
        [ "$(wine "$read_control_text" "$caption_start" "$control")" = "$(said '已发现!')" ] || return 1
    done
}
expect_image_opened() {  # path
    poll 100 displays_show_opened "$1" ||
        fail "the displays show \"$(control_text 1000)\" and \"$(control_text 1009)\", not $1 opened"
}

start_windows_editor
expect_main_window_icons
open_image_by_chooser "$image"
expect_image_opened "$image"
expect_texts_fit "$caption_start" "editor-96dpi" "$template_width" "$template_height"

edit_with_png "$work" "$png"
xdotool mousemove --window "$main_window" 0 0
# The strip now has its notes on the replaced picture, on two lines.
expect_texts_fit "$caption_start" "editor-replaced-96dpi" "$template_width" "$template_height"
screenshot editor-under-wine
look_at_the_picture_view 96dpi
look_at_the_about_box 96dpi
close_editor 10

"$wine_run" "$wine_prefix" "$tavix_pic" compose "$(windows_path "$image")" --boot "$(windows_path "$png")" \
    -o "$(windows_path "$work/tavix-pic.bin")" >"$work/tavix-pic.txt" ||
    fail "tavix-pic.exe compose failed: $(cat "$work/tavix-pic.txt")"
cmp "$work/new.bin" "$work/tavix-pic.bin" || fail "the editor's image differs from tavix-pic.exe's"
if [ -n "$linux_tavix_pic" ]; then
    "$linux_tavix_pic" compose "$image" --boot "$png" -o "$work/linux-tavix-pic.bin" >"$work/linux-tavix-pic.txt" ||
        fail "the Linux tavix-pic compose failed: $(cat "$work/linux-tavix-pic.txt")"
    cmp "$work/new.bin" "$work/linux-tavix-pic.bin" || fail "the Windows editor's image differs from the Linux tool's"
fi

# A file with a Chinese name, given on the command line as a file manager
# gives it: it reaches the editor whole in a locale whose code page has no
# Chinese, and the dialogs' font draws it there.
named_image="$work/演示 图像/开机画面.bin"
mkdir -p "$(dirname "$named_image")"
cp "$image" "$named_image"

# The screen's resolution is the prefix's, set when wine-run.sh makes it: a
# prefix of its own for each, made once and kept in the build folder.
look_at_the_editor() {  # dpi, locale, name of the run, [with the picture view: yes or no]
    local with_view=${4:-yes}
    wine_dpi=$1
    wine_lang=$2
    wine_prefix=$base_prefix
    [ "$wine_dpi" -eq 96 ] || wine_prefix="$base_prefix-${wine_dpi}dpi"
    start_windows_editor "$(windows_path "$named_image")"
    expect_image_opened "$named_image"
    expect_texts_fit "$caption_start" "editor-$3" "$template_width" "$template_height"
    expect_main_window_icons
    xdotool mousemove --window "$main_window" 0 0
    screenshot "editor-$3"
    [ "$with_view" = no ] || look_at_the_picture_view "$3"
    look_at_the_about_box "$3"
    close_editor 10
}
look_at_the_editor 144 zh_CN.UTF-8 144dpi
look_at_the_editor 192 zh_CN.UTF-8 192dpi
# English, as on an English Windows (code page 1252): the editor speaks
# English, and a Chinese file name is all the Chinese it shows. The picture
# view has nothing the about box does not show of the font.
look_at_the_editor 96 en_US.UTF-8 english no

echo "the Windows editor opened $image, composed $png into it as tavix-pic does${linux_tavix_pic:+ (on Windows and on Linux)}," \
    "showed its picture view and about box and closed on Escape; at 96, 144 and 192 DPI and in English every text" \
    "fitted its control on the line of its row, and every window showed the program's icon"
