// The checksum refresh on arbitrary images. A refused refresh shows why and
// changes nothing; an accepted one changes only the three stored checksums,
// to the values the plain CRC gives when computed in their order, after
// which the info block's two checksums hold, and the trailer's too unless it
// now ends more than four bytes above the last byte that is not 0xFF.
//
// Input: a control byte, three bytes of offset, then bytes that overwrite the
// base image from that offset. The control byte picks:
//   bits 0-1  the base image: erased flash, a realistic 1 MiB image, one whose
//             data runs to the very end of the image, or a 2 MiB image;
//   bit 2     the other size choice than the base image's.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/checksums.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "fuzz/editor_harness.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_crc.h"

namespace {

using tavix::fuzz::RecordingFrontEnd;
using tavix::fuzz::Require;
using tavix::testing::Bytes;

uint32_t PlainCrc(const Bytes& image, uint32_t from, uint32_t count) {
    return tavix::reference::PlainCrc32Mpeg2(image.data() + from, count);
}

// What the refresh must write, worked out on a copy with the plain CRC.
Bytes ExpectedRefresh(Bytes image, uint32_t trailer) {
    tavix::WriteBigEndian32(&image[trailer], PlainCrc(image, tavix::kMainImageOffset, trailer - tavix::kMainImageOffset));
    const uint32_t length = tavix::ReadBigEndian32(&image[tavix::kImageLengthOffset]);
    tavix::WriteBigEndian32(&image[tavix::kImageCrcOffset], PlainCrc(image, tavix::kMainImageOffset, length));
    tavix::WriteBigEndian32(&image[tavix::kInfoCrcOffset],
                            PlainCrc(image, tavix::kInfoBlockOffset, tavix::kInfoCrcCoverage));
    return image;
}

// The trailer the refresh will use, found by its own rule written plainly:
// of the places ending at the last byte that is not 0xFF and up to four
// bytes above it, the first whose stored value is the CRC of what comes
// before it; where none is, the four bytes ending at that last byte.
std::optional<uint32_t> TrailerOf(const Bytes& image) {
    const size_t first = tavix::kMainImageOffset;
    size_t end = image.size();
    while (end > first && image[end - 1] == tavix::kFillByte) --end;
    if (end == first) return std::nullopt;
    const size_t lastData = end - 1;
    for (size_t last = std::max(lastData, first + 3); last <= std::min(lastData + 4, image.size() - 1); ++last) {
        const uint32_t trailer = static_cast<uint32_t>(last - 3);
        const uint32_t covered = trailer - tavix::kMainImageOffset;
        if (tavix::ReadBigEndian32(&image[trailer]) == PlainCrc(image, tavix::kMainImageOffset, covered)) return trailer;
    }
    if (lastData < first + 3) return std::nullopt;
    return static_cast<uint32_t>(lastData - 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < tavix::fuzz::kDamageHeaderSize) return 0;
    const tavix::fuzz::DamagedImage damaged = tavix::fuzz::DamageImage(data, size);
    tavix::EditorState state;
    tavix::fuzz::LoadFile(state, damaged.file, damaged.sizeChoice);
    const uint32_t imageSize = state.profile.imageSize;
    // A smaller file read as a larger image: the rest of the buffer is erased flash here.
    Bytes image(state.image.get(), state.image.get() + imageSize);
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(damaged.file.size(), imageSize)), image.end(),
              tavix::kFillByte);
    std::memcpy(state.image.get(), image.data(), imageSize);

    const uint32_t length = tavix::ReadBigEndian32(&image[tavix::kImageLengthOffset]);
    const std::optional<uint32_t> trailer = TrailerOf(image);
    const bool lengthFits = length <= imageSize - tavix::kMainImageOffset;

    RecordingFrontEnd frontEnd;
    const bool refreshed = tavix::RefreshChecksums(state, frontEnd);
    const Bytes after(state.image.get(), state.image.get() + imageSize);
    if (!lengthFits || !trailer) {
        Require(!refreshed && frontEnd.shown == 1 && frontEnd.lastCaption == tavix::messages::kErrorCaption,
                "a refresh without room for its checksums is refused with one error");
        Require(frontEnd.lastText == (lengthFits ? tavix::messages::kTrailerNotFound
                                                 : tavix::messages::kImageLengthPastImageEnd),
                "a refused refresh says why");
        Require(after == image, "a refused refresh changes nothing");
        return 0;
    }
    Require(refreshed && frontEnd.shown == 0, "a refresh with room for its checksums succeeds silently");
    Require(after == ExpectedRefresh(image, *trailer), "the refresh writes exactly the plain CRCs, in order");

    const auto checksums = tavix::InspectChecksums(state);
    Require(checksums[1].Matches() && checksums[2].Matches(), "the info block's checksums hold after a refresh");
    if (TrailerOf(after) != trailer) return 0;
    Require(checksums[0].Matches() && checksums[0].offset == *trailer, "the trailer holds after a refresh");
    Require(tavix::RefreshChecksums(state, frontEnd), "a refreshed image refreshes again");
    Require(std::memcmp(state.image.get(), after.data(), imageSize) == 0, "a second refresh changes nothing");
    return 0;
}
