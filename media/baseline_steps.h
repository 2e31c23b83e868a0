// What the usual route does with FFmpeg's own calls, for the benchmarks to
// hold the conversion against: one decode, scale and encode at a fixed
// quantiser, and one plain decode of a still with no conversion to RGB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/still_converter.h"

namespace tavix::media {

// The size of the still, or 0 when a step failed.
size_t EncodeOnceAtQuantiser(const uint8_t* fileBytes, size_t size, const SlotTarget& target, int quantiser);

// Whether the first picture of the bytes decoded.
bool DecodeOnce(const uint8_t* bytes, size_t size);

}  // namespace tavix::media
