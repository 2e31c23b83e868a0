#include "cli/sequence_header.h"

namespace tavix::cli {
namespace {

// Start code, sizes, aspect and rate, bit rate, VBV size and flags: 12 bytes
// at the least, then the sequence end code.
constexpr uint32_t kShortestPicture = 12 + 4;

}  // namespace

std::optional<PictureDimensions> ReadPictureDimensions(const uint8_t* picture, uint32_t size) {
    if (size < kShortestPicture) return std::nullopt;
    const uint8_t* sizes = picture + 4;
    return PictureDimensions{uint32_t{sizes[0]} << 4 | uint32_t{sizes[1]} >> 4,
                             (uint32_t{sizes[1]} & 0x0F) << 8 | sizes[2]};
}

}  // namespace tavix::cli
