#!/usr/bin/env bash
# Makes the MPEG stills the tests, benchmarks and demo image use. Run once by
# hand (needs Debian's ffmpeg); the results are kept in tests/fixtures/.
#
# ffmpeg's raw MPEG-2 video output stops after the last slice, without the
# sequence end code that closes every picture in the block, so the code is
# appended here.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures"
mkdir -p "$out"

still() {  # name, lavfi source, quantiser
    ffmpeg -loglevel error -y -f lavfi -i "$2" -frames:v 1 -c:v mpeg2video -q:v "$3" \
        -f mpeg2video "$out/$1.mpg"
    printf '\x00\x00\x01\xb7' >> "$out/$1.mpg"
}

still boot "testsrc=size=720x576:rate=25" 2
still menu "mandelbrot=size=720x576:rate=25" 4
still broadcast "testsrc2=size=720x576:rate=25" 2
still replacement "smptebars=size=720x576:rate=25" 2
# An MPEG program stream: what users often pick by mistake (it starts 00 00 01 BA).
ffmpeg -loglevel error -y -f lavfi -i "smptebars=size=160x120:rate=25" -frames:v 1 \
    -c:v mpeg2video -f mpeg "$out/program_stream.mpg"
