// The first picture of a file held in memory: a picture file (PNG, JPEG, BMP,
// GIF, TIFF, WebP) or MPEG-1/2 video (elementary, program or transport
// stream), decoded as it is. Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/ffmpeg_holders.h"
#include "media/header_dimensions.h"
#include "media/input_limits.h"

namespace tavix::media {

enum class ReadFault {
    Empty,             // no bytes at all
    FileTooLarge,      // above InputLimits::maxFileBytes
    Unsupported,       // no demuxer we accept recognises it
    NoPicture,         // recognised, but holds no video or picture stream
    UnsupportedVideo,  // video, but not MPEG-1/2 (codecName says what)
    TooManyPixels,     // its header declares more than the limits (pixels says how many)
    Damaged,           // nothing decodes, or only with errors (detail says why)
};

struct ReadFailure {
    ReadFault fault = ReadFault::Damaged;
    std::string detail;        // FFmpeg's words, for Damaged
    std::string codecName;     // for UnsupportedVideo
    PixelSize pixels;          // for TooManyPixels
};

struct InputPicture {
    FramePtr frame;                  // the first picture, in the decoder's pixel format
    bool mpegVideo = false;          // MPEG-1/2 video rather than a picture file
    bool singlePicture = false;      // MPEG video: the stream holds no second picture
    std::vector<uint8_t> videoBytes; // MPEG video, single picture: the stream's bytes, copied out of their packets
};

struct PictureRead {
    std::optional<InputPicture> picture;
    ReadFailure failure;  // when !picture
};

PictureRead ReadFirstPicture(const uint8_t* bytes, size_t size, const InputLimits& limits);

}  // namespace tavix::media
