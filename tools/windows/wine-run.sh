#!/usr/bin/env bash
# Runs a Windows program of the build under Debian's wine, in a wine prefix
# of the build's own (never the user's ~/.wine). The prefix is made once,
# with a font for Chinese that the dialogs fall back on; one wine server stays
# up for a minute after the last program, so that a test suite starts in a
# fraction of a second instead of bringing wine up for each test. The
# program's exit status is this script's.
#
# usage: wine-run.sh WINEPREFIX PROGRAM [ARGUMENT...]
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 WINEPREFIX PROGRAM [ARGUMENT...]" >&2; exit 2; }
readonly wine=/usr/lib/wine/wine64
readonly wineserver=/usr/lib/wine/wineserver
readonly font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")
shift
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET and no HTML engine: wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Windows' dialog fonts have no Chinese; like a Chinese Windows, they link to
# a font that has it.
make_prefix() {
    local registry="$WINEPREFIX/tavix-fonts.reg" face="wqy-microhei.ttc,WenQuanYi Micro Hei"
    "$wine" wineboot --init >/dev/null 2>&1
    ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/wqy-microhei.ttc"
    {
        printf 'REGEDIT4\r\n\r\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
        printf '"WenQuanYi Micro Hei (TrueType)"="wqy-microhei.ttc"\r\n\r\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
        local linked
        for linked in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
            printf '"%s"=hex(7):%s\r\n' "$linked" "$(printf '%s\0\0' "$face" | iconv -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//;s/,$//')"
        done
    } >"$registry"
    "$wine" regedit /S "$registry" >/dev/null 2>&1
    # The registry reaches the prefix's files when the server writes it out.
    "$wineserver" -w
    touch "$WINEPREFIX/.tavix-ready"
}

mkdir -p "$WINEPREFIX"
# The lock is held only while the prefix is made: the servers and programs
# started meanwhile must not inherit it, or the next run would wait for them.
(
    flock 9
    [ -f "$WINEPREFIX/.tavix-ready" ] || make_prefix 9>&-
    # Starts the server unless one already serves the prefix.
    "$wineserver" -p60 >/dev/null 2>&1 9>&- || true
    # Wine's own services start with the first program and live as long as
    # the server. Started here, they hold none of the program's output:
    # ctest waits until every holder of a test's output has let it go.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
