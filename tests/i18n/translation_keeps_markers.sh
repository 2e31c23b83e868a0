#!/usr/bin/env bash
# One catalogue entry, as msgexec gives it: the id in MSGEXEC_MSGID, the
# translation on standard input. Fails when the translation has other %N
# markers than the id, or ends with a line break where the id does not (or
# the other way round): the code fills in the markers and joins the lines.
set -euo pipefail
[ -n "${MSGEXEC_MSGID:-}" ] || exit 0
translation=$(cat; printf x)
translation=${translation%x}
markers() { grep -o '%[1-9]' | LC_ALL=C sort -u | tr -d '\n'; }
ends_with_newline() { [[ "$1" == *$'\n' ]] && echo yes || echo no; }
id_markers=$(printf '%s' "$MSGEXEC_MSGID" | markers || true)
text_markers=$(printf '%s' "$translation" | markers || true)
if [ "$id_markers" != "$text_markers" ]; then
    echo "markers $id_markers against $text_markers: $MSGEXEC_MSGID" >&2
    exit 1
fi
if [ "$(ends_with_newline "$MSGEXEC_MSGID")" != "$(ends_with_newline "$translation")" ]; then
    echo "line end differs: $MSGEXEC_MSGID" >&2
    exit 1
fi
