#include "media/picture_orientation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace tavix::media {
namespace {

// The turn as three steps on the upright picture: the upright pixel (x, y)
// is mirrored first, then read from the stored picture with x and y swapped
// when transposed.
struct Turn {
    bool transpose;  // the stored rows become columns: width and height swap
    bool mirrorX;    // upright x counts from the right
    bool mirrorY;    // upright y counts from the bottom
};

Turn TurnFor(Orientation orientation) {
    switch (orientation) {
        case Orientation::AsStored: return {false, false, false};
        case Orientation::MirroredHorizontally: return {false, true, false};
        case Orientation::Rotated180: return {false, true, true};
        case Orientation::MirroredVertically: return {false, false, true};
        case Orientation::Transposed: return {true, false, false};
        case Orientation::RotatedClockwise: return {true, true, false};
        case Orientation::Transverse: return {true, true, true};
        case Orientation::RotatedCounterClockwise: return {true, false, true};
    }
    return {false, false, false};
}

constexpr int kScaleFlags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT;  // the same pixels on every machine

// Every plane holds one whole sample group per pixel, so a pixel moves as a
// run of bytes. Subsampled chroma would not survive a quarter turn (4:2:2
// would have to become 4:4:0), a palette or a bit-packed row has no bytes
// per pixel, and a colour filter mosaic would change its pattern.
bool TurnsAsIs(const AVPixFmtDescriptor& descriptor) {
    const uint64_t awkward = AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BAYER;
    return (descriptor.flags & awkward) == 0 && descriptor.log2_chroma_w == 0 && descriptor.log2_chroma_h == 0;
}

bool IsFullRangeYuv(AVPixelFormat format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ440P ||
           format == AV_PIX_FMT_YUVJ411P;
}

// The nearest format that TurnsAsIs: YUV stays YUV at 4:4:4 (full range
// stays full range, so libswscale only upsamples the chroma), anything else
// becomes RGB; alpha, a palette's included, is kept.
AVPixelFormat TurnableFormat(AVPixelFormat format, const AVPixFmtDescriptor& descriptor) {
    const bool alpha = (descriptor.flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) != 0;
    const bool deep = descriptor.comp[0].depth > 8;
    const bool yuv = (descriptor.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) == 0 && descriptor.nb_components >= 3;
    if (yuv) {
        if (deep) return alpha ? AV_PIX_FMT_YUVA444P16 : AV_PIX_FMT_YUV444P16;
        if (alpha) return AV_PIX_FMT_YUVA444P;
        return IsFullRangeYuv(format) ? AV_PIX_FMT_YUVJ444P : AV_PIX_FMT_YUV444P;
    }
    if (deep) return alpha ? AV_PIX_FMT_RGBA64 : AV_PIX_FMT_RGB48;
    return alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
}

FramePtr Convert(const AVFrame& frame, AVPixelFormat format) {
    FramePtr converted = AllocateFrame(frame.width, frame.height, format);
    if (!converted) return nullptr;
    ScalerPtr scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                    frame.height, format, kScaleFlags, nullptr, nullptr, nullptr));
    if (!scaler) return nullptr;
    const int rows = sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, converted->data, converted->linesize);
    if (rows != frame.height || av_frame_copy_props(converted.get(), &frame) < 0) return nullptr;
    return converted;
}

// `frame` is in a format that TurnsAsIs.
FramePtr TurnPlanes(const AVFrame& frame, const AVPixFmtDescriptor& descriptor, Turn turn) {
    const int width = turn.transpose ? frame.height : frame.width;
    const int height = turn.transpose ? frame.width : frame.height;
    FramePtr turned = AllocateFrame(width, height, static_cast<AVPixelFormat>(frame.format));
    if (!turned || av_frame_copy_props(turned.get(), &frame) < 0) return nullptr;
    int pixelBytes[4] = {};
    av_image_fill_max_pixsteps(pixelBytes, nullptr, &descriptor);
    const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame.format));
    for (int plane = 0; plane < planes; ++plane) {
        const auto step = static_cast<size_t>(pixelBytes[plane]);
        for (int y = 0; y < height; ++y) {
            uint8_t* target = turned->data[plane] + static_cast<ptrdiff_t>(y) * turned->linesize[plane];
            const int v = turn.mirrorY ? height - 1 - y : y;
            for (int x = 0; x < width; ++x) {
                const int u = turn.mirrorX ? width - 1 - x : x;
                const int column = turn.transpose ? v : u;
                const int row = turn.transpose ? u : v;
                // A bottom-up picture (BMP) has a negative line size.
                const uint8_t* source = frame.data[plane] + static_cast<ptrdiff_t>(row) * frame.linesize[plane] +
                                        static_cast<ptrdiff_t>(column) * static_cast<ptrdiff_t>(step);
                std::memcpy(target + static_cast<size_t>(x) * step, source, step);
            }
        }
    }
    // A pixel twice as wide as high is twice as high as wide once turned;
    // an unknown ratio (0:1) stays unknown.
    if (turn.transpose && frame.sample_aspect_ratio.num > 0) {
        turned->sample_aspect_ratio = {frame.sample_aspect_ratio.den, frame.sample_aspect_ratio.num};
    }
    // The picture is upright now; nothing downstream should turn it again.
    av_dict_set(&turned->metadata, "Orientation", nullptr, AV_DICT_MATCH_CASE);
    av_frame_remove_side_data(turned.get(), AV_FRAME_DATA_DISPLAYMATRIX);
    return turned;
}

}  // namespace

Orientation ExifOrientation(const AVFrame& frame) {
    const AVDictionaryEntry* entry = av_dict_get(frame.metadata, "Orientation", nullptr, AV_DICT_MATCH_CASE);
    if (!entry) return Orientation::AsStored;
    // FFmpeg writes the EXIF number right-aligned ("    6"), and a list
    // ("    6,     3") when the tag holds more than one; only a single number
    // from 1 to 8 means something.
    std::string_view text(entry->value);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > 8) return Orientation::AsStored;
    return static_cast<Orientation>(value);
}

FramePtr TurnUpright(const AVFrame& frame, Orientation orientation) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (!descriptor) return nullptr;
    if (TurnsAsIs(*descriptor)) return TurnPlanes(frame, *descriptor, TurnFor(orientation));
    const AVPixelFormat turnable = TurnableFormat(format, *descriptor);
    FramePtr converted = Convert(frame, turnable);
    if (!converted) return nullptr;
    return TurnPlanes(*converted, *av_pix_fmt_desc_get(turnable), TurnFor(orientation));
}

}  // namespace tavix::media
