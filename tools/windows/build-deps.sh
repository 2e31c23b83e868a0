#!/usr/bin/env bash
# Builds, once, the static Windows libraries the Windows build links: wxMSW
# and FFmpeg from Debian's own source packages (the same versions the Linux
# build links as Debian's binaries), and GoogleTest from Debian's copy of its
# source, all with the MinGW-w64 cross compiler into one prefix outside the
# checkout. The prefix is named after the source versions, the compiler and
# the configure lines, so a second run finds it and builds nothing, and a
# change of any of them builds a new one.
#
# usage: build-deps.sh                 build what is missing, then print the prefix
#        build-deps.sh --print-prefix  only print where the prefix is (or would be)
set -euo pipefail

readonly host=x86_64-w64-mingw32
readonly jobs=2
readonly cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tavix/windows-deps"

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
# The versions of Debian's binary packages the Linux build uses.
wx_version=$(source_version libwxgtk3.2-dev)
ffmpeg_version=$(source_version libavcodec-dev)
googletest_version=$(source_version googletest)
compiler_version="$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)"

# Only what platform/ uses (and the file dialog pulls in), no image codecs:
# the editor's pictures come through FFmpeg, and Debian's source has no
# bundled libpng, libjpeg or zlib to build them from.
wx_options=(
    CC="$host-gcc-posix" CXX="$host-g++-posix" --host="$host" --with-msw --disable-shared --disable-all-features --disable-debug_flag
    --without-subdirs --disable-tests --disable-dependency-tracking
    --without-libpng --without-libjpeg --without-libtiff --without-zlib --without-expat --without-regex
    --without-liblzma --without-libcurl --without-opengl --disable-accessibility
    --enable-intl --enable-xlocale --enable-threads --enable-exceptions --enable-log --enable-cmdline
    --enable-file --enable-ffile --enable-filesystem --enable-textbuf --enable-textfile --enable-stdpaths
    --enable-datetime --enable-stopwatch --enable-timer --enable-longlong --enable-streams --enable-std_string
    --enable-dynlib --enable-dynamicloader --enable-config --enable-iniconf --enable-regkey --enable-sysoptions
    --enable-geometry --enable-display --enable-uxtheme --enable-wxdib --enable-ownerdrawn --enable-dccache
    --enable-graphics_ctx --enable-fontenum --enable-fontmap --enable-markup --enable-mousewheel
    --enable-image --enable-xpm --enable-ico_cur --enable-palette
    --enable-controls --enable-button --enable-radiobtn --enable-stattext --enable-statbmp --enable-statbox
    --enable-statline --enable-textctrl --enable-gauge --enable-checkbox --enable-choice --enable-treectrl
    --enable-imaglist --enable-listctrl --enable-menus --enable-menubar --enable-accel --enable-validators
    --enable-tooltips --enable-commondlg --enable-filedlg --enable-msgdlg --enable-busyinfo
    --enable-dnd --enable-dragimage --enable-dataobj --enable-clipboard --enable-ole --enable-variant
)

# Decoders and demuxers for what compose takes (PNG, JPEG, BMP, GIF, TIFF,
# WebP, MPEG-1/2 video as elementary, program and transport streams), the
# MPEG encoders for the stills and the PNG encoder for extract --png; see
# docs/pictures.md and media/memory_demuxer.cpp. The pictures come from
# memory, so no protocol at all. LGPL only: no GPL, no nonfree parts.
ffmpeg_components=(
    --enable-decoder=png,apng,mjpeg,bmp,gif,tiff,webp,mpeg1video,mpeg2video
    --enable-encoder=mpeg1video,mpeg2video,png
    --enable-demuxer=image_png_pipe,apng,image_jpeg_pipe,image_bmp_pipe,gif,image_gif_pipe,image_tiff_pipe
    --enable-demuxer=image_webp_pipe,mpegps,mpegts,mpegvideo
    --enable-parser=mpegvideo,png,mjpeg,bmp,gif,webp
)
ffmpeg_options=(
    --enable-cross-compile --target-os=mingw32 --arch=x86_64 --cross-prefix="$host-"
    --pkg-config=pkg-config --disable-shared --enable-static
    --disable-everything --disable-autodetect --enable-w32threads --enable-zlib
    --disable-programs --disable-doc --disable-network --disable-debug
    --enable-swscale --disable-avdevice --disable-avfilter --disable-swresample --disable-postproc
    "${ffmpeg_components[@]}"
)
googletest_options=(
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$host-gcc-posix" -DCMAKE_CXX_COMPILER="$host-g++-posix"
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
)

options_digest=$(printf '%s\n' "$compiler_version" "${wx_options[@]}" "${ffmpeg_options[@]}" "${googletest_options[@]}" |
                 sha256sum | cut -c1-12)
key="wx-${wx_version}_ffmpeg-${ffmpeg_version}_googletest-${googletest_version}_${options_digest}"
prefix="$cache_root/${key//:/_}"
readonly prefix
readonly build_info="$prefix/BUILD-INFO.txt"

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$build_info" ]; then
    echo "$prefix"
    exit 0
fi

readonly work="$cache_root/work/${key//:/_}"
readonly sources="$cache_root/sources"
say() { echo "build-deps.sh: $*" >&2; }
# A step's output goes to its log; on failure the end of it is shown.
logged() {
    local log="$work/$1.log"
    shift
    "$@" >"$log" 2>&1 || { say "failed, the end of $log:"; tail -n 40 "$log" >&2; exit 1; }
}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# apt-get source needs deb-src entries for the archive the machine already
# uses: ours are copied from its own entries, with only the type changed.
has_source() { apt-cache showsrc --only-source "$1" 2>/dev/null | grep -x "Version: $2" >/dev/null; }
ensure_source_entries() {
    has_source wxwidgets3.2 "$wx_version" && has_source ffmpeg "$ffmpeg_version" && return 0
    say "adding deb-src entries for the archive of /etc/apt/sources.list.d/ and /etc/apt/sources.list"
    local entry
    for entry in /etc/apt/sources.list.d/*.sources; do
        [ -f "$entry" ] && [ "$entry" != /etc/apt/sources.list.d/tavix-deb-src.sources ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$entry"
        echo
    done | "${as_root[@]}" tee /etc/apt/sources.list.d/tavix-deb-src.sources >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
            "${as_root[@]}" tee /etc/apt/sources.list.d/tavix-deb-src.list >/dev/null
    fi
    "${as_root[@]}" apt-get update -qq
}

# Unpacks Debian's source package (with Debian's patches applied) once.
fetch_source() {
    local package=$1 version=$2 directory="$sources/$1_${2//:/_}"
    if [ ! -f "$directory/.unpacked" ]; then
        ensure_source_entries
        rm -rf "$directory"
        mkdir -p "$directory"
        say "fetching Debian's source of $package $version"
        (cd "$directory" && logged "fetch-$package" apt-get source -qq --only-source "$package=$version")
        touch "$directory/.unpacked"
    fi
    find "$directory" -mindepth 1 -maxdepth 1 -type d -print -quit
}

rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work" "$sources"
started=$SECONDS

wx_source=$(fetch_source wxwidgets3.2 "$wx_version")
ffmpeg_source=$(fetch_source ffmpeg "$ffmpeg_version")

say "building wxMSW $wx_version (about 8 minutes)"
mkdir -p "$work/wx"
(cd "$work/wx" && logged wx-configure "$wx_source/configure" --prefix="$prefix" "${wx_options[@]}")
logged wx-make make -C "$work/wx" -j"$jobs"
logged wx-install make -C "$work/wx" install

say "building FFmpeg $ffmpeg_version (about 3 minutes)"
mkdir -p "$work/ffmpeg"
(cd "$work/ffmpeg" && logged ffmpeg-configure "$ffmpeg_source/configure" --prefix="$prefix" "${ffmpeg_options[@]}")
# A misspelt component is dropped without a word: every one asked for must
# be in the configuration it wrote.
for option in "${ffmpeg_components[@]}"; do
    kind=${option#--enable-}
    kind=${kind%%=*}
    IFS=, read -r -a names <<<"${option#*=}"
    for name in "${names[@]}"; do
        grep -qx "CONFIG_${name^^}_${kind^^}=yes" "$work/ffmpeg/ffbuild/config.mak" ||
            { say "FFmpeg's configure did not take the $kind $name"; exit 1; }
    done
done
logged ffmpeg-make make -C "$work/ffmpeg" -j"$jobs"
logged ffmpeg-install make -C "$work/ffmpeg" install

say "building GoogleTest $googletest_version"
logged googletest-configure cmake -S /usr/src/googletest -B "$work/googletest" -G Ninja \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${googletest_options[@]}"
logged googletest-build cmake --build "$work/googletest" -j"$jobs"
logged googletest-install cmake --install "$work/googletest"

# What went into the prefix, for THIRD-PARTY-NOTICES; written last, so that
# only a finished prefix has it.
{
    echo "Built by tools/windows/build-deps.sh with the MinGW-w64 cross compiler ($host, Debian $compiler_version)."
    echo
    echo "wxWidgets: Debian source package wxwidgets3.2 $wx_version"
    echo "configure ${wx_options[*]}"
    echo
    echo "FFmpeg: Debian source package ffmpeg $ffmpeg_version"
    echo "configure ${ffmpeg_options[*]}"
    echo
    echo "GoogleTest (tests only): Debian's /usr/src/googletest, package googletest $googletest_version"
    echo "cmake ${googletest_options[*]}"
} >"$build_info.partial"
mv "$build_info.partial" "$build_info"
rm -rf "$work"
say "built in $((SECONDS - started)) s"
echo "$prefix"
