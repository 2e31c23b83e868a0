// Saves a decoded still as a PNG file, so that a user can look at a picture
// of the box, edit it, and bring it back at the same geometry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/still_decoder.h"

namespace tavix::media {

struct PngOutcome {
    std::optional<std::vector<uint8_t>> bytes;  // the whole PNG file
    std::string problem;                        // in the user's language, when !bytes
    std::string detail;                         // FFmpeg's words
};

// The image exactly as given, pixel for pixel, as 8-bit RGB.
PngOutcome EncodePng(const RgbImage& image);

}  // namespace tavix::media
