#!/usr/bin/env bash
# Runs a Windows program of the build under Debian's wine, in a wine prefix
# of the build's own (never the user's ~/.wine). The prefix is made once,
# with a font for Chinese that the dialogs fall back on in every locale, at
# the screen resolution TAVIX_WINE_DPI gives (96 dots per inch unless set);
# one wine server stays up for a minute after the last program, so that a
# test suite starts in a fraction of a second instead of bringing wine up for
# each test. The program's exit status is this script's.
#
# usage: [TAVIX_WINE_DPI=DPI] wine-run.sh WINEPREFIX PROGRAM [ARGUMENT...]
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

readonly dpi=${TAVIX_WINE_DPI:-96}
[[ "$dpi" =~ ^[1-9][0-9]*$ ]] || { echo "TAVIX_WINE_DPI must be a number of dots per inch" >&2; exit 2; }
# What the prefix was set up with: a prefix set up otherwise, or by an
# earlier version of this script, is set up again.
readonly settings="SimSun as WenQuanYi Micro Hei; LogPixels $dpi"
readonly ready="$WINEPREFIX/.tavix-ready"

# Wine's dialog font ("MS Shell Dlg") is Tahoma, or SimSun where the code
# page is Chinese, and neither is in the prefix. Tahoma's font links, which
# a Western Windows follows for Chinese file names, lead to SimSun among
# others. The links are wine's own: it writes them again, for the new code
# page, whenever the locale changes, and ignores links for "MS Shell Dlg",
# a mere substitute. So SimSun itself is made to stand for the Chinese font
# (a wine "replacement"): the dialogs find it through Tahoma's links in a
# Western locale and as their own font in a Chinese one.
#
# LogPixels is the screen's resolution, as Windows' display settings set it.
set_up_prefix() {
    local registry="$WINEPREFIX/tavix-settings.reg"
    ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/wqy-microhei.ttc"
    {
        printf 'REGEDIT4\r\n\r\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
        printf '"WenQuanYi Micro Hei (TrueType)"="wqy-microhei.ttc"\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"SimSun"="WenQuanYi Micro Hei"\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
        printf '"LogPixels"=dword:%08x\r\n' "$dpi"
    } >"$registry"
    "$wine" regedit /S "$registry" >/dev/null 2>&1
    # A program keeps the resolution it started with, wine's desktop among
    # them, and the registry reaches the prefix's files when the server
    # writes it out: both once the server ends, after the last program.
    "$wineserver" -w
    printf '%s\n' "$settings" >"$ready"
}

mkdir -p "$WINEPREFIX"
# The lock is held only while the prefix is made: the servers and programs
# started meanwhile must not inherit it, or the next run would wait for them.
(
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1 9>&-
    [ "$(cat "$ready" 2>/dev/null)" = "$settings" ] || set_up_prefix 9>&-
    # Starts the server unless one already serves the prefix.
    "$wineserver" -p60 >/dev/null 2>&1 9>&- || true
    # Wine's own services start with the first program and live as long as
    # the server. Started here, they hold none of the program's output:
    # ctest waits until every holder of a test's output has let it go.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
