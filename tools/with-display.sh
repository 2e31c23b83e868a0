#!/usr/bin/env bash
# Runs a command on a private virtual X display with a light window manager,
# so that windows get focus as on a desktop. Xvfb picks a free display number
# itself, so runs side by side never share a display. Both servers are ended
# however the command ends, and the command's exit status is this script's.
#
# usage: with-display.sh COMMAND [ARGUMENT...]
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
command_pid=""
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -z "$command_pid" ] || kill "$command_pid" 2>/dev/null || true
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "with-display.sh: $1" >&2
    [ ! -s "$2" ] || sed 's/^/  /' "$2" >&2
    exit 1
}

# Xvfb takes the first display number that no other server holds and writes
# it to file descriptor 3 once it accepts connections. Without -noreset it
# would reset whenever its last client leaves, and a client connecting just
# then (the window manager, while xprop polls for it) would be refused.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
    [ ! -s "$scratch/display" ] || break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start" "$scratch/xvfb.log"
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number within 30 s" "$scratch/xvfb.log"
export DISPLAY=":$(head -n 1 "$scratch/display")"
# GTK would open its windows on a Wayland desktop the script runs from.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11

# A window manager announces itself on the root window; until then no window
# gets the focus.
wm_ready() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }
openbox >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    ! wm_ready || break
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start" "$scratch/openbox.log"
    sleep 0.1
done
wm_ready || fail "openbox did not take the display within 10 s" "$scratch/openbox.log"

# In the background, so that a signal to this script is handled at once
# (bash runs traps only between commands) and ends the command too.
"$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
