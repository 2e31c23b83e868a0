#include "core/checksums.h"

#include <algorithm>
#include <cstring>

#include "core/crc32_mpeg2_kernels.h"
#include "core/messages.h"

namespace tavix {
namespace {

uint32_t TrailerCoverage(uint32_t trailerOffset) { return trailerOffset - kMainImageOffset; }

// The highest byte at or above the main image's start that is not erased
// flash. The fill often runs for hundreds of kilobytes, so it is skipped
// eight bytes at a time.
std::optional<uint32_t> LastDataByte(const uint8_t* image, uint32_t imageSize) {
    constexpr uint64_t kErasedWord = ~uint64_t{0};
    uint32_t end = imageSize;
    while (end >= kMainImageOffset + 8) {
        uint64_t word;
        std::memcpy(&word, image + end - 8, sizeof word);
        if (word != kErasedWord) break;
        end -= 8;
    }
    for (uint32_t e = end; e-- > kMainImageOffset;) {
        if (image[e] != kFillByte) return e;
    }
    return std::nullopt;
}

bool ImageLengthFits(const EditorState& state) {
    if (state.profile.imageSize < kMainImageOffset) return false;
    const uint32_t length = ReadBigEndian32(&state.image[kImageLengthOffset]);
    return length <= state.profile.imageSize - kMainImageOffset;
}

}  // namespace

std::optional<uint32_t> FindImageTrailer(const uint8_t* image, uint32_t imageSize) {
    const std::optional<uint32_t> lastData = LastDataByte(image, imageSize);
    if (!lastData) return std::nullopt;
    // The first place to look is the one the data's end gives; a trailer that
    // ends in 0xFF ends above it, inside the fill, by up to four bytes.
    const uint32_t firstEnd = std::max(*lastData, kMainImageOffset + 3);
    const uint32_t lastEnd = std::min(*lastData + 4, imageSize - 1);
    if (firstEnd > lastEnd) return std::nullopt;  // no four bytes fit above 0x60000
    // A CRC-32/MPEG-2 run over some bytes followed by their own big-endian
    // CRC gives zero: each candidate costs one more byte of the same run.
    uint32_t crc = Crc32Mpeg2(&image[kMainImageOffset], firstEnd - 3 - kMainImageOffset);
    crc = ContinueCrc32Mpeg2Slicing(crc, &image[firstEnd - 3], 3);
    for (uint32_t end = firstEnd; end <= lastEnd; ++end) {
        crc = ContinueCrc32Mpeg2Slicing(crc, &image[end], 1);
        if (crc == 0) return end - 3;
    }
    // Nothing holds: a damaged image. Its data's end is the best guess.
    if (*lastData < kMainImageOffset + 3) return std::nullopt;
    return *lastData - 3;
}

std::array<ChecksumStatus, 3> InspectChecksums(const EditorState& state) {
    const uint8_t* image = state.image.get();
    std::array<ChecksumStatus, 3> statuses{ChecksumStatus{ChecksumKind::ImageTrailer},
                                           ChecksumStatus{ChecksumKind::InfoImage},
                                           ChecksumStatus{ChecksumKind::InfoBlock}};
    if (std::optional<uint32_t> trailer = FindImageTrailer(image, state.profile.imageSize)) {
        ChecksumStatus& status = statuses[0];
        status.present = status.storedKnown = true;
        status.offset = *trailer;
        status.covered = TrailerCoverage(*trailer);
        status.stored = ReadBigEndian32(&image[*trailer]);
        status.computed = Crc32Mpeg2(&image[kMainImageOffset], status.covered);
    }
    // The image CRC and L live in the info block, so they can always be shown;
    // only an L that runs past the image leaves nothing to compute.
    ChecksumStatus& imageStatus = statuses[1];
    imageStatus.storedKnown = true;
    imageStatus.offset = kImageCrcOffset;
    imageStatus.covered = ReadBigEndian32(&image[kImageLengthOffset]);
    imageStatus.stored = ReadBigEndian32(&image[kImageCrcOffset]);
    if (ImageLengthFits(state)) {
        imageStatus.present = true;
        imageStatus.computed = Crc32Mpeg2(&image[kMainImageOffset], imageStatus.covered);
    }
    ChecksumStatus& info = statuses[2];
    info.present = info.storedKnown = true;
    info.offset = kInfoCrcOffset;
    info.covered = kInfoCrcCoverage;
    info.stored = ReadBigEndian32(&image[kInfoCrcOffset]);
    info.computed = Crc32Mpeg2(&image[kInfoBlockOffset], kInfoCrcCoverage);
    return statuses;
}

bool ChecksumsCanBeRefreshed(const EditorState& state, const std::optional<uint32_t>& trailer, FrontEnd& frontEnd) {
    if (!ImageLengthFits(state)) {
        frontEnd.ShowMessage(messages::kImageLengthPastImageEnd, messages::kErrorCaption, MessageIcon::Warning);
        return false;
    }
    if (!trailer) {
        frontEnd.ShowMessage(messages::kTrailerNotFound, messages::kErrorCaption, MessageIcon::Warning);
        return false;
    }
    return true;
}

bool RefreshChecksums(EditorState& state, const std::optional<uint32_t>& trailer, FrontEnd& frontEnd) {
    if (!ChecksumsCanBeRefreshed(state, trailer, frontEnd)) return false;
    uint8_t* image = state.image.get();
    WriteBigEndian32(&image[*trailer], Crc32Mpeg2(&image[kMainImageOffset], TrailerCoverage(*trailer)));
    const uint32_t length = ReadBigEndian32(&image[kImageLengthOffset]);
    WriteBigEndian32(&image[kImageCrcOffset], Crc32Mpeg2(&image[kMainImageOffset], length));
    WriteBigEndian32(&image[kInfoCrcOffset], Crc32Mpeg2(&image[kInfoBlockOffset], kInfoCrcCoverage));
    return true;
}

bool RefreshChecksums(EditorState& state, FrontEnd& frontEnd) {
    return RefreshChecksums(state, FindImageTrailer(state.image.get(), state.profile.imageSize), frontEnd);
}

}  // namespace tavix
