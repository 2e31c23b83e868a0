// How big a picture file the conversion accepts. Every input is untrusted, so
// its size and its declared pixel count are checked before anything is
// decoded: see docs/pictures.md, "Limits".
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix::media {

struct InputLimits {
    size_t maxFileBytes = size_t{64} << 20;   // 64 MiB, far above any picture a user means
    int64_t maxDimension = 16384;             // width or height in pixels
    int64_t maxPixels = 50'000'000;           // a 50-megapixel photo; about 200 MB once decoded as RGBA
};

}  // namespace tavix::media
