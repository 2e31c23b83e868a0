#!/usr/bin/env bash
# The still decoder's module needs libavcodec, libswscale and libavutil, and
# no libavformat, neither itself nor through another library: libavformat
# brings some thirty libraries more (TLS, SSH, streaming protocols) whose
# loading the editor's thumbnails would wait for. The media module does need
# libavformat, which shows that the check reads the modules' needs at all.
# Both bind their own imports as they load.
#
# usage: still_module_needs.sh STILL_MODULE MEDIA_MODULE
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 STILL_MODULE MEDIA_MODULE" >&2; exit 2; }
still_module=$1
media_module=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# The libraries a file names itself (its DT_NEEDED entries), one a line.
needed() { readelf -d --wide "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }
# Every library the dynamic loader would load for it.
loaded() { ldd "$1" | awk '{ print $1 }'; }

still_needs=$(needed "$still_module")
for library in libavcodec libswscale libavutil; do
    grep -q "^$library\.so" <<<"$still_needs" || fail "$still_module does not name $library: $still_needs"
done
if grep -q '^libavformat\.so' <<<"$(loaded "$still_module")"; then
    fail "$still_module loads libavformat"
fi
grep -q '^libavformat\.so' <<<"$(needed "$media_module")" || fail "$media_module names no libavformat"

# Both bind their own imports as they load, though they are opened lazily:
# a missing function fails the load, not a call.
for module in "$still_module" "$media_module"; do
    readelf -d --wide "$module" | grep -q '(FLAGS_1).*NOW' || fail "$module does not bind its imports as it loads"
done

still_count=$(loaded "$still_module" | wc -l)
media_count=$(loaded "$media_module" | wc -l)
[ "$still_count" -lt "$media_count" ] || fail "the still decoder loads $still_count libraries, the media module $media_count"
echo "still decoder: $still_count libraries; media module: $media_count"
