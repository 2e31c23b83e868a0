#!/usr/bin/env bash
# Every text the program's sources hold has a translation in each catalogue,
# no catalogue holds texts the program no longer uses, none is fuzzy, each
# passes msgfmt --check, and every translation keeps its id's %1 markers and
# whether it ends with a line break.
#
# usage: catalogues_match_sources.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tools/extract-messages.sh "$work/sources.pot"
failed=0
for catalogue in po/*.po; do
    msgfmt --check --output-file=/dev/null "$catalogue" || failed=1
    if ! msgcmp "$catalogue" "$work/sources.pot" 2>"$work/missing"; then
        echo "$catalogue lacks translations of texts the program shows:" >&2
        cat "$work/missing" >&2
        failed=1
    fi
    if ! msgcmp --use-untranslated "$work/sources.pot" "$catalogue" 2>"$work/unused"; then
        echo "$catalogue holds texts the program no longer uses (tools/update-catalogues.sh drops them):" >&2
        cat "$work/unused" >&2
        failed=1
    fi
    if [ -n "$(msgattrib --only-fuzzy --no-obsolete "$catalogue")" ]; then
        echo "$catalogue has fuzzy entries: review them and drop the flag" >&2
        failed=1
    fi
    # msgexec hands each translation on standard input and its id in
    # MSGEXEC_MSGID; the header (empty id) is skipped.
    if ! msgexec --input="$catalogue" "$(dirname "$0")/translation_keeps_markers.sh" 2>"$work/markers"; then
        echo "$catalogue has translations that lose or add markers:" >&2
        cat "$work/markers" >&2
        failed=1
    fi
done
exit "$failed"
