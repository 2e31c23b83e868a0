// A decoded frame as 8-bit RGB, for showing it. Internal to media/.
#pragma once

#include <optional>

#include "media/ffmpeg_holders.h"
#include "media/still_decoder.h"

namespace tavix::media {

std::optional<RgbImage> ToRgb(const AVFrame& frame);

}  // namespace tavix::media
