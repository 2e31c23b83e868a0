#!/usr/bin/env bash
# Makes the small input files the media/ tests convert and decode. Run once by
# hand (needs Debian's ffmpeg); the results are kept in tests/fixtures/media/.
# The tests and the build never run ffmpeg themselves.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/tests/fixtures/media"
mkdir -p "$out"
ff() { ffmpeg -loglevel error -y "$@"; }

# Picture files of every accepted kind, each small and simple.
ff -f lavfi -i "color=c=0x2060ff:size=320x240,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(hypot(X-160,Y-120),100),255,0)'" \
    -frames:v 1 "$out/alpha_disc.png"                                      # opaque disc on a transparent ground
ff -f lavfi -i "testsrc2=size=640x480" -frames:v 1 -q:v 12 "$out/test_card_640x480.jpg"
ff -f lavfi -i "testsrc2=size=720x576" -frames:v 1 -q:v 12 "$out/test_card_720x576.jpg"   # the benchmarks' JPEG
ff -f lavfi -i "smptebars=size=64x48" -frames:v 1 "$out/bars_64x48.bmp"
ff -f lavfi -i "testsrc=size=160x120" -frames:v 1 "$out/test_card_160x120.gif"
ff -f lavfi -i "rgbtestsrc=size=160x120" -frames:v 1 -compression_algo deflate "$out/rgb_bands_160x120.tiff"
ff -f lavfi -i "testsrc2=size=160x120" -frames:v 1 -c:v libwebp -quality 60 "$out/test_card_160x120.webp"
ff -f lavfi -i "smptehdbars=size=1920x1080" -frames:v 1 "$out/hd_bars_1920x1080.png"
# Noise that no quantiser fits into a small slot: the conversion softens it.
ff -f lavfi -i "nullsrc=size=176x144,format=gray,geq=lum='random(1)*255'" -frames:v 1 "$out/noise_176x144.png"

# MPEG inputs. A program stream with MPEG-1 video, as `ffmpeg -i x out.mpg`
# makes it; a transport stream with MPEG-2 video; MPEG-4 video in a transport
# stream (not usable); a transport stream with sound only.
ff -f lavfi -i "smptebars=size=352x288" -frames:v 1 -f mpeg "$out/mpeg1_program_stream.mpg"
ff -f lavfi -i "testsrc=size=320x240" -frames:v 1 -c:v mpeg2video -f mpegts "$out/mpeg2_transport_stream.ts"
ff -f lavfi -i "testsrc=size=160x120" -frames:v 1 -c:v mpeg4 -f mpegts "$out/mpeg4_transport_stream.ts"
ff -f lavfi -i "sine=duration=0.1" -c:a mp2 -f mpegts "$out/sound_only.ts"

# The replacement fixture still (same format as the three slot fixtures)
# without its end code, and packed in a program stream: both already fit and
# are used as they are.
head -c -4 "$root/tests/fixtures/replacement.mpg" > "$out/still_without_end_code.m2v"
ff -f mpegvideo -i "$root/tests/fixtures/replacement.mpg" -c copy -f vob "$out/still_in_program_stream.vob"

# Slot formats the box fixtures do not show: an interlaced 4:2:2 still with the
# bottom field first, and an MPEG-1 still with the CCIR 601 pel aspect.
ff -f lavfi -i "testsrc2=size=720x576" -frames:v 1 -c:v mpeg2video -pix_fmt yuv422p -flags +ildct+ilme -top 0 \
    -aspect 4:3 -q:v 20 -f mpeg2video "$out/interlaced_422_bottom_first.m2v"
printf '\x00\x00\x01\xb7' >> "$out/interlaced_422_bottom_first.m2v"
ff -f lavfi -i "smptebars=size=352x288" -frames:v 1 -c:v mpeg1video -aspect 4:3 -q:v 8 -f mpeg1video "$out/mpeg1_still.m1v"
printf '\x00\x00\x01\xb7' >> "$out/mpeg1_still.m1v"

# Damaged files: cut short.
head -c 300 "$out/alpha_disc.png" > "$out/cut_short.png"
head -c 2000 "$out/test_card_640x480.jpg" > "$out/cut_short.jpg"
head -c 3000 "$root/tests/fixtures/boot.mpg" > "$out/cut_short_still.m2v"
