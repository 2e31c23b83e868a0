// Shows a still the way the box will: decoded to RGB at its coded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/sequence_parameters.h"

namespace tavix::media {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGB24, rows top to bottom, no padding: width * height * 3 bytes
};

// A thumbnail's size in pixels; zero when none is wanted.
struct ThumbnailSize {
    int width = 0, height = 0;
};

struct DecodedStill {
    SequenceParameters parameters;  // from its sequence header
    // At the coded size, not stretched to the display aspect; or at the
    // thumbnail size asked for.
    RgbImage image;
};

struct DecodeOutcome {
    std::optional<DecodedStill> still;
    std::string problem;  // in the user's language, when !still
    std::string detail;   // what failed, in FFmpeg's words, when known
};

// An elementary stream holding one still, starting with its sequence header.
// A damaged or foreign stream gives a message, never a crash. With a
// thumbnail size, the picture comes at that size, scaled smoothly straight
// from the decoder's samples: a fraction of the work and memory of the
// whole picture in RGB, scaled down afterwards.
DecodeOutcome DecodeStill(const uint8_t* bytes, size_t size, ThumbnailSize thumbnail = {});

}  // namespace tavix::media
