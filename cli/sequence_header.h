// The picture size an MPEG still announces in its sequence header.
#pragma once

#include <cstdint>
#include <optional>

namespace tavix::cli {

struct PictureDimensions {
    uint32_t width = 0;   // horizontal_size_value, 12 bits
    uint32_t height = 0;  // vertical_size_value, 12 bits
};

// The picture starts with the sequence header code 00 00 01 B3; the two sizes
// are the 24 bits after it. Nothing for a picture too short to hold a whole
// sequence header and its end code.
std::optional<PictureDimensions> ReadPictureDimensions(const uint8_t* picture, uint32_t size);

}  // namespace tavix::cli
