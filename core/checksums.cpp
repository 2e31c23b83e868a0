#include "core/checksums.h"

#include <cstring>

#include "core/messages.h"

namespace tavix {
namespace {

uint32_t TrailerCoverage(uint32_t trailerOffset) { return trailerOffset - kMainImageOffset; }

bool ImageLengthFits(const EditorState& state) {
    if (state.profile.imageSize < kMainImageOffset) return false;
    const uint32_t length = ReadBigEndian32(&state.image[kImageLengthOffset]);
    return length <= state.profile.imageSize - kMainImageOffset;
}

}  // namespace

std::optional<uint32_t> FindImageTrailer(const uint8_t* image, uint32_t imageSize) {
    // The trailer's last byte is the highest byte above the main image's start
    // that is not erased flash; a trailer ending in 0xFF cannot be told apart
    // from the fill. The fill often runs for hundreds of kilobytes, so it is
    // skipped eight bytes at a time.
    constexpr uint32_t kLowest = kMainImageOffset + 3;
    constexpr uint64_t kErasedWord = ~uint64_t{0};
    uint32_t end = imageSize;
    while (end >= kLowest + 8) {
        uint64_t word;
        std::memcpy(&word, image + end - 8, sizeof word);
        if (word != kErasedWord) break;
        end -= 8;
    }
    for (uint32_t e = end; e-- > kLowest;) {
        if (image[e] != kFillByte) return e - 3;
    }
    return std::nullopt;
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

bool ChecksumsCanBeRefreshed(const EditorState& state, FrontEnd& frontEnd) {
    if (!ImageLengthFits(state)) {
        frontEnd.ShowMessage(messages::kImageLengthPastImageEnd, messages::kErrorCaption, MessageIcon::Warning);
        return false;
    }
    if (!FindImageTrailer(state.image.get(), state.profile.imageSize)) {
        frontEnd.ShowMessage(messages::kTrailerNotFound, messages::kErrorCaption, MessageIcon::Warning);
        return false;
    }
    return true;
}

bool RefreshChecksums(EditorState& state, FrontEnd& frontEnd) {
    if (!ChecksumsCanBeRefreshed(state, frontEnd)) return false;
    uint8_t* image = state.image.get();
    const uint32_t trailer = *FindImageTrailer(image, state.profile.imageSize);
    WriteBigEndian32(&image[trailer], Crc32Mpeg2(&image[kMainImageOffset], TrailerCoverage(trailer)));
    const uint32_t length = ReadBigEndian32(&image[kImageLengthOffset]);
    WriteBigEndian32(&image[kImageCrcOffset], Crc32Mpeg2(&image[kMainImageOffset], length));
    WriteBigEndian32(&image[kInfoCrcOffset], Crc32Mpeg2(&image[kInfoBlockOffset], kInfoCrcCoverage));
    return true;
}

}  // namespace tavix
