#!/usr/bin/env bash
# Builds the Debian package from a Release build (the "package" presets),
# installs it as a user would, and checks what it put on the system: both
# programs, both media modules and every shared library they load, tavix-pic on the demo image
# (the FFmpeg part from the installed module), the menu entry, the software
# centre metadata and the manual pages. The package stays installed; a second
# run installs the new build over it.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "test-deb-package: $*" >&2
    exit 1
}

# Only the package of this build, whatever versions were built before.
rm -f build/package/tavix-editor_*.deb
cmake --workflow --preset package
packages=(build/package/tavix-editor_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single package: ${packages[*]}"
package="$PWD/${packages[0]}"
version=$(dpkg-deb -f "$package" Version)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "installing the package needs root or sudo"
    as_root=(sudo)
fi
# --reinstall: the same version built again must replace the files too. The
# lock timeout waits for another apt that is running, as a user would.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall \
    --no-install-recommends -o DPkg::Lock::Timeout=300 "$package"
[ "$(dpkg-query -W -f='${Version}' tavix-editor)" = "$version" ] || fail "tavix-editor $version is not installed"

echo "Package: $(basename "$package"), $(stat -c %s "$package") bytes;" \
     "installed size $(dpkg-query -W -f='${Installed-Size}' tavix-editor) KiB"

# Every program and module in the package finds its libraries.
for program in /usr/bin/tavix-editor /usr/bin/tavix-pic; do
    [ -x "$program" ] || fail "$program is not installed"
done
# The two modules of FFmpeg's part: the still decoder the editor's thumbnails
# load first, and the media module (docs/pictures.md, "When FFmpeg is loaded").
for module in tavix-still-decoder.so tavix-media.so; do
    dpkg -L tavix-editor | grep -q "/tavix/$module\$" || fail "the package holds no $module"
done
while IFS= read -r file; do
    [ -f "$file" ] && [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    missing=$(ldd "$file" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$file: libraries not found: $missing"
done < <(dpkg -L tavix-editor)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

help=$(/usr/bin/tavix-pic --help)
grep -q 'tavix-pic verify' <<<"$help" || fail "tavix-pic --help prints no usage"
# The installed catalogues: each language's usage is its own, and the
# installed tool finds them where the package put them.
for language in en zh_TW; do
    [ -f "/usr/share/locale/$language/LC_MESSAGES/tavix.mo" ] || fail "no $language catalogue installed"
    translated=$(/usr/bin/tavix-pic --lang "$language" --help)
    [ "$translated" != "$(/usr/bin/tavix-pic --lang zh_CN --help)" ] || fail "tavix-pic --lang $language speaks Chinese"
done
/usr/bin/tavix-pic verify examples/demo-1M.bin >/dev/null || fail "tavix-pic verify refuses the demo image"
# Decoding and encoding go through the FFmpeg module the package installed.
/usr/bin/tavix-pic extract --png examples/demo-1M.bin "$work" >/dev/null
/usr/bin/tavix-pic compose examples/demo-1M.bin --boot "$work/menu.png" -o "$work/new.bin" >/dev/null 2>&1 ||
    fail "tavix-pic compose with a PNG failed"
/usr/bin/tavix-pic verify "$work/new.bin" >/dev/null || fail "the composed image does not verify"

# The menu entry, the metadata that names it, and the icon it names.
metainfo=/usr/share/metainfo/org.tavix.PictureEditor.metainfo.xml
desktop_id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
desktop_file="/usr/share/applications/$desktop_id"
[ -f "$desktop_file" ] || fail "the metainfo launches $desktop_id, which is not installed"
desktop-file-validate "$desktop_file"
appstreamcli validate --no-net "$metainfo" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$desktop_file")
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the icon $icon is not installed"

# The manual pages, rendered without a warning from groff.
if command -v man >/dev/null; then
    for program in tavix-pic tavix-editor; do
        page="/usr/share/man/man1/$program.1.gz"
        [ -f "$page" ] || fail "$page is not installed"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page: $warnings"
    done
fi
echo "test-deb-package: tavix-editor $version installed and checked"
