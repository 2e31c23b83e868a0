// Finding the picture block's header in a flash image.
#pragma once

#include <cstdint>
#include <optional>

namespace tavix {

// The block header's magic followed by the stream's first five bytes: a flag
// byte of eight literals whose first four are a sequence header code.
constexpr uint32_t kBlockPatternLength = 17;

// The highest offset below 1 MiB where the block pattern lies whole within
// the first `searchable` bytes of the image.
std::optional<uint32_t> FindPictureBlock(const uint8_t* image, uint32_t searchable);

}  // namespace tavix
