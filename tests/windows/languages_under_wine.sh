#!/usr/bin/env bash
# tavix-pic.exe under wine speaks the language of the user's Windows (wine
# takes it from LANG) and the one --lang names, from the catalogues the
# program carries as resources: each usage text must be the catalogue's
# translation of the Simplified Chinese one, as gettext gives it from the
# .mo files the build compiled.
#
# usage: languages_under_wine.sh WINE_RUN WINEPREFIX TAVIX_PIC LOCALE_DIR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 WINE_RUN WINEPREFIX TAVIX_PIC LOCALE_DIR" >&2; exit 2; }
wine_run=$1
prefix=$2
tool=$3
locale_dir=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # LANG ARGUMENT...: the tool's standard output, without Windows' line ends
    local lang=$1
    shift
    LANG=$lang LC_ALL= LANGUAGE= "$wine_run" "$prefix" "$tool" "$@" | tr -d '\r'
}
expected() {  # LANG TEXT
    LANG=$1 LC_ALL= LANGUAGE= TEXTDOMAINDIR="$locale_dir" gettext --domain=tavix -- "$2"
}

chinese=$(run zh_CN.UTF-8 --help)
[ "$(head -n 1 <<<"$chinese")" = "用法:" ] || fail "a Chinese Windows gets no Chinese usage: $(head -n 1 <<<"$chinese")"
# $(...) drops the last line end, on both sides alike.
for lang in en_US.UTF-8 zh_TW.UTF-8 fr_FR.UTF-8; do
    case "$lang" in
        zh_*) want=zh_TW.UTF-8 ;;
        *) want=en_US.UTF-8 ;;
    esac
    [ "$(run "$lang" --help)" = "$(expected "$want" "$chinese"$'\n')" ] || fail "Windows in $lang: not its usage"
done
[ "$(run zh_TW.UTF-8 --lang en --help)" = "$(expected en_US.UTF-8 "$chinese"$'\n')" ] || fail "--lang en ignored"
[ "$(run en_US.UTF-8 --lang zh_CN --help)" = "$chinese" ] || fail "--lang zh_CN ignored"
echo "tavix-pic.exe speaks Simplified and Traditional Chinese and English under wine, from its resources"
