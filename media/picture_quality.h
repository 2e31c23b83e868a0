// How close a still is to the frame it was made from, measured by decoding
// it: for the softened pictures, whose encoder figure is against the blurred
// frame. Internal to media/.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/ffmpeg_holders.h"

namespace tavix::media {

// PSNR in dB over all Y, Cb, Cr samples; nothing when the still does not
// decode to the reference's size and format.
std::optional<double> MeasurePsnr(const AVFrame& reference, const std::vector<uint8_t>& still);

}  // namespace tavix::media
