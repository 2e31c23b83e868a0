// Blurs a slot frame, for a picture that no quantiser can fit (noise): less
// detail to code, so it fits, and looks soft rather than broken. Internal to
// media/.
#pragma once

#include "media/ffmpeg_holders.h"

namespace tavix::media {

// A box blur of the given radius, run twice (a tent) over each plane of a
// planar 8-bit YUV frame. Nothing when out of memory.
FramePtr Soften(const AVFrame& frame, int radius);

}  // namespace tavix::media
