#!/usr/bin/env bash
# Runs a command on private virtual X displays, each with a light window
# manager, so that windows get focus as on a desktop. Xvfb picks a free
# display number itself, so runs side by side never share a display. The
# servers are ended however the command ends, and the command's exit status
# is this script's.
#
# usage: with-display.sh [--displays N] COMMAND [ARGUMENT...]
#
# DISPLAY names the first display; with --displays N there are N of them.
# TAVIX_DISPLAY_RESOURCES names a JSON file in CTest's resource format that
# offers each as one "displays" resource (id dNUMBER): tests that ask for one get a
# display of their own while the others run beside them.
set -euo pipefail

count=1
if [ "${1:-}" = "--displays" ]; then
    count=${2:?usage: $0 [--displays N] COMMAND [ARGUMENT...]}
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--displays N] COMMAND [ARGUMENT...]" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
command_pid=""
server_pids=()
cleanup() {
    [ -z "$command_pid" ] || kill "$command_pid" 2>/dev/null || true
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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

# Starts Xvfb and openbox on a new display; its number goes into `number`.
start_display() {
    local index=$1 xvfb_pid wm_pid
    # Xvfb takes the first display number that no other server holds and
    # writes it to file descriptor 3 once it accepts connections. Without
    # -noreset it would reset whenever its last client leaves, and a client
    # connecting just then (the window manager, while xprop polls for it)
    # would be refused. The screen holds a dialog at twice the usual DPI.
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset 3>"$scratch/display$index" \
        >"$scratch/xvfb$index.log" 2>&1 &
    xvfb_pid=$!
    server_pids+=("$xvfb_pid")
    for _ in $(seq 300); do
        [ ! -s "$scratch/display$index" ] || break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start" "$scratch/xvfb$index.log"
        sleep 0.1
    done
    [ -s "$scratch/display$index" ] || fail "Xvfb gave no display number within 30 s" "$scratch/xvfb$index.log"
    number=$(head -n 1 "$scratch/display$index")

    # A window manager announces itself on the root window; until then no
    # window gets the focus.
    DISPLAY=":$number" openbox >"$scratch/openbox$index.log" 2>&1 &
    wm_pid=$!
    server_pids+=("$wm_pid")
    for _ in $(seq 100); do
        ! wm_ready "$number" || return 0
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start" "$scratch/openbox$index.log"
        sleep 0.1
    done
    wm_ready "$number" || fail "openbox did not take the display within 10 s" "$scratch/openbox$index.log"
}
wm_ready() { [[ "$(DISPLAY=":$1" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }

numbers=()
for ((index = 0; index < count; index++)); do
    start_display "$index"
    numbers+=("$number")
done
export DISPLAY=":${numbers[0]}"
# GTK would open its windows on a Wayland desktop the script runs from.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11

resources=""
for number in "${numbers[@]}"; do resources+="${resources:+, }{\"id\": \"d$number\", \"slots\": 1}"; done
printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' "$resources" >"$scratch/resources.json"
export TAVIX_DISPLAY_RESOURCES="$scratch/resources.json"

# In the background, so that a signal to this script is handled at once
# (bash runs traps only between commands) and ends the command too.
"$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
