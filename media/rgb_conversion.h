// A decoded frame as 8-bit RGB at a given size, for showing it. Internal to
// media/.
#pragma once

#include <optional>

#include "media/ffmpeg_holders.h"
#include "media/still_decoder.h"

namespace tavix::media {

std::optional<RgbImage> ToRgb(const AVFrame& frame, int width, int height);

}  // namespace tavix::media
