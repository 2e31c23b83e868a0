#!/usr/bin/env bash
# The two media modules are found and checked as the programs find and check
# them: in lib/tavix beside the program's folder, refused with the user's
# message when missing or of another build, each on its own, so that the
# editor's thumbnails need only the still decoder and a conversion only the
# media module. Runs copies of module_probe in scratch folders laid out as
# installations are.
#
# usage: module_loading_test.sh PROBE STILL_MODULE MEDIA_MODULE FOREIGN_MODULE UNBOUND_MODULE STILL
set -euo pipefail

[ $# -eq 6 ] || { echo "usage: $0 PROBE STILL_MODULE MEDIA_MODULE FOREIGN_MODULE UNBOUND_MODULE STILL" >&2; exit 2; }
probe=$1
still_module=$2
media_module=$3
foreign_module=$4
unbound_module=$5
still=$6
still_name=$(basename "$still_module")
media_name=$(basename "$media_module")
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A fresh installation folder with the probe in bin/ and, in lib/tavix/,
# each SOURCE copied as NAME; prints what the probe printed.
run_installed() {  # CASE [SOURCE NAME]...
    local folder="$scratch/$1"
    shift
    mkdir -p "$folder/bin" "$folder/lib/tavix"
    cp "$probe" "$folder/bin/"
    while [ $# -gt 0 ]; do
        cp "$1" "$folder/lib/tavix/$2"
        shift 2
    done
    "$folder/bin/$(basename "$probe")" "$still"
}

# expect CASE OUTPUT LINE PATTERN: the line of that module matches the pattern.
expect() {
    local case=$1 output=$2 module=$3 pattern=$4 line
    line=$(grep "^$module: " <<<"$output" || true)
    [[ "$line" =~ $pattern ]] || fail "$case: expected \"$module: $pattern\", got \"$line\""
}

output=$(run_installed both "$still_module" "$still_name" "$media_module" "$media_name")
expect both "$output" "still decoder" '^still decoder: [0-9]+x[0-9]+$'
expect both "$output" "media module" '^media module: loaded$'

output=$(run_installed none)
expect none "$output" "still decoder" "^still decoder: missing: .*lib/tavix/$still_name"
expect none "$output" "media module" "^media module: missing: .*lib/tavix/$media_name"

# Each loads without the other.
output=$(run_installed media_only "$media_module" "$media_name")
expect media_only "$output" "still decoder" "^still decoder: missing: .*$still_name"
expect media_only "$output" "media module" '^media module: loaded$'
output=$(run_installed still_only "$still_module" "$still_name")
expect still_only "$output" "still decoder" '^still decoder: [0-9]+x[0-9]+$'
expect still_only "$output" "media module" "^media module: missing: .*$media_name"

# Modules of another build, under the right names: refused by their identity,
# without a call into them (the foreign module's one function aborts).
output=$(run_installed foreign "$foreign_module" "$still_name" "$foreign_module" "$media_name")
expect foreign "$output" "still decoder" "^still decoder: missing: .*$still_name: tavix 0\.0\.0\.1 another compiler"
expect foreign "$output" "media module" "^media module: missing: .*$media_name: tavix 0\.0\.0\.1 another compiler"

# A module that needs a function no library has: refused as it loads, with
# the loader's reason, though the loader binds FFmpeg's own libraries lazily.
output=$(run_installed unbound "$unbound_module" "$still_name")
expect unbound "$output" "still decoder" "^still decoder: missing: .*$still_name: .*tavix_function_no_library_has"

# Each module in the other's place: the entry looked for is not there. The
# refused module is unloaded with the FFmpeg libraries it brought, whose
# start-up code kept memory that the sanitizer build's leak check would then
# report, with no library left to name.
output=$(ASAN_OPTIONS=detect_leaks=0 run_installed swapped "$media_module" "$still_name" "$still_module" "$media_name")
expect swapped "$output" "still decoder" "^still decoder: missing: .*$still_name: no tavix_still_decoder_functions"
expect swapped "$output" "media module" "^media module: missing: .*$media_name: no tavix_media_functions"

echo "module loading: all cases as expected"
