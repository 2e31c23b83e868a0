#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libwxgtk3.2-dev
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
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
