/*
 * Builds the frame the encoder takes for a slot out of a decoded picture. MakeSlotFrame allocates
 * a frame of the slot's coded size in the format SlotPixelFormat gives and paints it black. It
 * then asks PlaceInSlot, through PlacementOf, where the picture goes. A picture with alpha or a
 * palette is flattened over black first, and so is a bit-packed one that has to be cut. When Fill
 * drops part of the source, that part is cut away, and one swscale pass scales and converts the
 * rest into the placed rectangle. Each step reports its failure through `error` and returns
 * nothing.
 */
#include "media/slot_frame.h"

#include <cstring>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "media/slot_geometry.h"

namespace tavix::media {
namespace {

constexpr int kScaleFlags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT;  // the same pixels on every machine
constexpr uint8_t kBlackLuma = 16;     // limited range, as MPEG video codes it
// Mid-scale chroma means no colour difference, so together with luma 16 the frame is black.
constexpr uint8_t kNeutralChroma = 128;

// Palette formats count as well and are flattened over black like alpha ones; an unknown format
// counts as having neither.
bool HasAlpha(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) != 0;
}

// Only planes 0 to 2 are written. A chroma row is (width + 1) / 2 samples wide, which holds for
// both 4:2:0 and 4:2:2. Each row is filled on its own because linesize may be larger than the
// width.
void FillBlack(AVFrame& frame, int chromaHeight) {
    for (int row = 0; row < frame.height; ++row) std::memset(frame.data[0] + row * frame.linesize[0], kBlackLuma, static_cast<size_t>(frame.width));
    for (int plane = 1; plane < 3; ++plane) {
        for (int row = 0; row < chromaHeight; ++row) {
            std::memset(frame.data[plane] + row * frame.linesize[plane], kNeutralChroma, static_cast<size_t>((frame.width + 1) / 2));
        }
    }
}

// Scales `source` into one rectangle of `target`, converting its format.
bool ScaleInto(const AVFrame& source, AVFrame& target, const PlacedArea& area, int chromaRowShift, std::string& error) {
    // One context scales the whole source to the area's size and converts it into the target's
    // format in the same pass.
    ScalerPtr scaler(sws_getContext(source.width, source.height, static_cast<AVPixelFormat>(source.format), area.width,
                                    area.height, static_cast<AVPixelFormat>(target.format), kScaleFlags, nullptr,
                                    nullptr, nullptr));
    if (!scaler) {
        error = "no pixel format conversion";
        return false;
    }
    // The plane pointers start at the area's corner: luma at (x, y), chroma at x / 2 and at y
    // shifted by chromaRowShift. PlaceInSlot gives offsets of 0 or whole macroblocks, so x / 2
    // falls on a whole chroma sample. With the target's own linesize, swscale writes only
    // area.width by area.height into the larger frame.
    uint8_t* planes[4] = {target.data[0] + area.y * target.linesize[0] + area.x,
                          target.data[1] + (area.y >> chromaRowShift) * target.linesize[1] + area.x / 2,
                          target.data[2] + (area.y >> chromaRowShift) * target.linesize[2] + area.x / 2, nullptr};
    // sws_scale returns the number of output rows it wrote; any count other than the area's height
    // is a failure.
    const int rows = sws_scale(scaler.get(), source.data, source.linesize, 0, source.height, planes, target.linesize);
    if (rows != area.height) {
        error = "scaling failed";
        return false;
    }
    return true;
}

// Straight alpha over black: each colour scaled by its opacity.
FramePtr OverBlack(const AVFrame& source, std::string& error) {
    // The source is first converted to RGBA at its own size, so every alpha or palette format ends
    // up as four bytes per pixel.
    FramePtr rgba = AllocateFrame(source.width, source.height, AV_PIX_FMT_RGBA);
    if (!rgba) {
        error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    if (!ScaleInto(source, *rgba, PlacedArea{0, 0, source.width, source.height}, 0, error)) return nullptr;
    for (int row = 0; row < rgba->height; ++row) {
        uint8_t* pixel = rgba->data[0] + row * rgba->linesize[0];
        for (int column = 0; column < rgba->width; ++column, pixel += 4) {
            const unsigned alpha = pixel[3];
            // This is a rounded multiply: colour 200 at alpha 128 gives (200·128 + 127) / 255 =
            // 100. Alpha is then set to opaque, so the later scale to YUV sees the blend over
            // black.
            for (int channel = 0; channel < 3; ++channel) pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
            pixel[3] = 255;
        }
    }
    return rgba;
}

// Pixels packed into bits: a left edge inside a byte cannot be pointed at,
// so such a picture is cut out of a copy in whole bytes.
bool IsBitPacked(AVPixelFormat format) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    // An unknown format counts as bit-packed, so it is flattened to RGBA before any cut.
    return !descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_BITSTREAM) != 0;
}

// The kept part of `picture`, as a frame that shares its buffers. The corner
// moves to whole chroma samples (and whole colour filter cells), so that every
// plane starts at the same place of the picture and the colours stay.
FramePtr CutOut(const AVFrame& picture, const SourceArea& kept, std::string& error) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    FramePtr part(av_frame_alloc());
    // av_frame_ref makes part share the picture's buffers. A missing descriptor is reported as out
    // of memory too.
    if (!descriptor || !part || av_frame_ref(part.get(), &picture) < 0) {
        error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    const bool bayer = (descriptor->flags & AV_PIX_FMT_FLAG_BAYER) != 0;
    // For example, 4:2:0 gives steps of 2, so a kept.x of 37 becomes a left of 36. Bayer formats
    // move by whole 2 by 2 cells.
    const int columnStep = bayer ? 2 : 1 << descriptor->log2_chroma_w;
    const int rowStep = bayer ? 2 : 1 << descriptor->log2_chroma_h;
    const int left = kept.x / columnStep * columnStep;
    const int top = kept.y / rowStep * rowStep;
    part->crop_left = static_cast<size_t>(left);
    part->crop_top = static_cast<size_t>(top);
    // The width stays kept.width, so rounding the corner down shifts the window left or up instead
    // of widening it.
    part->crop_right = static_cast<size_t>(picture.width - left - kept.width);
    part->crop_bottom = static_cast<size_t>(picture.height - top - kept.height);
    // AV_FRAME_CROP_UNALIGNED moves the data pointers to the exact corner rather than to an
    // aligned one nearby.
    if (const int cropped = av_frame_apply_cropping(part.get(), AV_FRAME_CROP_UNALIGNED); cropped < 0) {
        error = ErrorText(cropped);
        return nullptr;
    }
    return part;
}

}  // namespace

AVPixelFormat SlotPixelFormat(const SequenceParameters& slot) {
    switch (slot.chromaFormat) {
        case 1: return AV_PIX_FMT_YUV420P;
        case 2: return AV_PIX_FMT_YUV422P;
        default: return AV_PIX_FMT_NONE;
    }
}

SlotPlacement PlacementOf(const AVFrame& source, const SlotTarget& target) {
    const AVRational sar = source.sample_aspect_ratio;
    // A ratio that is unset or not positive, such as 0/1, counts as square pixels.
    const double sampleAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
    return PlaceInSlot(source.width, source.height, sampleAspect, target.original, target.screen, target.fit);
}

FramePtr MakeSlotFrame(const AVFrame& source, const SlotTarget& target, std::string& error) {
    const SequenceParameters& slot = target.original;
    const AVPixelFormat format = SlotPixelFormat(slot);
    FramePtr frame = AllocateFrame(slot.width, slot.height, format);
    if (!frame) {
        error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    // 4:2:0 halves the chroma rows and 4:2:2 keeps them all. Rounded up, a 576-line slot and a
    // 575-line slot both give 288 chroma rows.
    const int chromaRowShift = format == AV_PIX_FMT_YUV420P ? 1 : 0;
    FillBlack(*frame, (slot.height + chromaRowShift) >> chromaRowShift);

    const SlotPlacement placement = PlacementOf(source, target);
    const SourceArea& kept = placement.source;
    // Only Fill shrinks the kept area, so `cut` means that part of the source is dropped.
    const bool cut = kept.width != source.width || kept.height != source.height;
    const auto sourceFormat = static_cast<AVPixelFormat>(source.format);
    FramePtr opaque;
    // Flattening comes before cutting, so a bit-packed source is cut as RGBA, in whole bytes.
    if (HasAlpha(sourceFormat) || (cut && IsBitPacked(sourceFormat))) {
        opaque = OverBlack(source, error);
        if (!opaque) return nullptr;
    }
    // `opaque` holds the flattened copy and must outlive the scale, which reads it through
    // `picture` or `part`.
    const AVFrame& picture = opaque ? *opaque : source;
    FramePtr part;
    if (cut) {
        part = CutOut(picture, kept, error);
        if (!part) return nullptr;
    }
    return ScaleInto(part ? *part : picture, *frame, placement.area, chromaRowShift, error) ? std::move(frame) : nullptr;
}

}  // namespace tavix::media
