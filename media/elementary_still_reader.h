// The first picture of an MPEG-1/2 video elementary stream held in memory,
// as a slot of a dump holds its still: cut into pictures by FFmpeg's MPEG
// video parser and decoded, with no demuxer. The still decoder needs only
// libavcodec so, and its module loads in a third of the time of one that
// links libavformat and the network libraries behind it. Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "media/ffmpeg_holders.h"
#include "media/input_limits.h"

namespace tavix::media {

struct ElementaryStillRead {
    FramePtr picture;    // the stream's first picture, in the decoder's pixel format
    std::string damage;  // when !picture: what failed, in FFmpeg's words
};

// The bytes are an elementary stream whatever they hold; nothing is probed.
// A picture that decodes only with errors, or concealed, is damage.
ElementaryStillRead ReadElementaryStill(const uint8_t* bytes, size_t size, const InputLimits& limits);

}  // namespace tavix::media
