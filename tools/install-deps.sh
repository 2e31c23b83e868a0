#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    # A compiler cache: a second build compiles only what changed.
    ccache
    libgtest-dev libgmock-dev libbenchmark-dev
    libwxgtk3.2-dev
    # The dialog layer asks GTK's widgets where their text stands.
    libgtk-3-dev
    # Decoding, scaling and encoding the pictures (media/).
    libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
    # The fuzzers: clang with libFuzzer and the sanitizer runtimes.
    clang libclang-rt-14-dev
    # The display tests: a virtual X server (xvfb), a window manager for
    # focus (openbox) and xprop to see it ready (x11-utils), clicks and keys
    # (xdotool), the clipboard (xclip), screenshots (imagemagick's import),
    # and a font for Chinese.
    xvfb openbox x11-utils xdotool xclip imagemagick fonts-wqy-microhei
    # GTK draws its theme's icons from SVG files and looks file types up.
    librsvg2-common shared-mime-info
    # The user's language for GTK's and wxWidgets' own texts (file chooser,
    # message box buttons): the locales, and wxWidgets' translations.
    locales wx3.2-i18n
    # The program's catalogues: msgfmt builds them, the tests check them
    # against the sources with xgettext, msgcmp and msgexec.
    gettext
    # The tests validate the menu entry and the software centre metadata.
    desktop-file-utils appstream
    # The Debian package: cpack picks the programs out with file and hands
    # them to dpkg-shlibdeps (dpkg-dev, which build-essential brings).
    file
    # The Windows build (tools/windows/): the MinGW-w64 cross compiler with
    # POSIX threads (std::thread, winpthreads) and its resource compiler,
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    # FFmpeg's assembly and its zlib for Windows,
    nasm libz-mingw-w64-dev
    # apt-get source for Debian's own wxWidgets and FFmpeg sources,
    dpkg-dev
    # and Debian's wine to run the Windows tests and the editor.
    wine64
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# The display tests run the programs in each language they speak.
readonly locales=(zh_CN zh_TW en_US)
missing_locales=()
for name in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$name\.utf-\?8" || missing_locales+=("$name")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    # A fresh Debian installed with a root password has no sudo.
    command -v sudo >/dev/null || {
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
        exit 1
    }
    as_root=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_locales[@]} -gt 0 ]; then
    for name in "${missing_locales[@]}"; do
        echo "Generating the locale $name.UTF-8"
        grep -qx "$name.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null ||
            echo "$name.UTF-8 UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${as_root[@]}" locale-gen
fi
