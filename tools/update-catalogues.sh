#!/usr/bin/env bash
# Extracts the program's texts from the sources into po/tavix.pot and merges
# them into each language's catalogue: new texts arrive untranslated, texts
# the program no longer uses are dropped. Translate the empty entries, then
# run the tests (the catalogue test names what is missing).
#
# usage: tools/update-catalogues.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/extract-messages.sh po/tavix.pot
for catalogue in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap "$catalogue" po/tavix.pot
    # Dropped texts would stay as "#~" entries: the catalogue keeps only what is used.
    msgattrib --no-obsolete --no-wrap --output-file="$catalogue" "$catalogue"
done
