#include "core/checksums.h"

#include "core/messages.h"

namespace tavix {
namespace {

// Sixteen tables: table 0 is the classic one-byte table, and table k advances
// a byte through k more zero bytes, so sixteen bytes take one step.
constexpr int kSlices = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

CrcTables MakeTables() {
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ kCrc32Mpeg2Polynomial : crc << 1;
        tables[0][i] = crc;
    }
    for (int k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = tables[k - 1][i];
            tables[k][i] = (previous << 8) ^ tables[0][previous >> 24];
        }
    }
    return tables;
}

const CrcTables& Tables() {
    static const CrcTables tables = MakeTables();
    return tables;
}

uint32_t TrailerCoverage(uint32_t trailerOffset) { return trailerOffset - kMainImageOffset; }

bool ImageLengthFits(const EditorState& state) {
    if (state.profile.imageSize < kMainImageOffset) return false;
    const uint32_t length = ReadBigEndian32(&state.image[kImageLengthOffset]);
    return length <= state.profile.imageSize - kMainImageOffset;
}

}  // namespace

void BuildCrcTable() { Tables(); }

uint32_t Crc32Mpeg2(const uint8_t* bytes, size_t length) {
    const CrcTables& t = Tables();
    uint32_t crc = kCrc32Mpeg2Initial;
    for (; length >= kSlices; length -= kSlices, bytes += kSlices) {
        const uint32_t a = crc ^ ReadBigEndian32(bytes);
        const uint32_t b = ReadBigEndian32(bytes + 4);
        const uint32_t c = ReadBigEndian32(bytes + 8);
        const uint32_t d = ReadBigEndian32(bytes + 12);
        crc = t[15][a >> 24] ^ t[14][(a >> 16) & 0xFF] ^ t[13][(a >> 8) & 0xFF] ^ t[12][a & 0xFF] ^
              t[11][b >> 24] ^ t[10][(b >> 16) & 0xFF] ^ t[9][(b >> 8) & 0xFF] ^ t[8][b & 0xFF] ^
              t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^
              t[3][d >> 24] ^ t[2][(d >> 16) & 0xFF] ^ t[1][(d >> 8) & 0xFF] ^ t[0][d & 0xFF];
    }
    for (; length > 0; --length, ++bytes) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *bytes];
    return crc;
}

std::optional<uint32_t> FindImageTrailer(const uint8_t* image, uint32_t imageSize) {
    // The trailer's last byte is the highest byte above the main image's start
    // that is not erased flash; a trailer ending in 0xFF cannot be told apart
    // from the fill.
    for (uint32_t e = imageSize; e-- > kMainImageOffset + 3;) {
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
        status.present = true;
        status.offset = *trailer;
        status.covered = TrailerCoverage(*trailer);
        status.stored = ReadBigEndian32(&image[*trailer]);
        status.computed = Crc32Mpeg2(&image[kMainImageOffset], status.covered);
    }
    if (ImageLengthFits(state)) {
        ChecksumStatus& status = statuses[1];
        status.present = true;
        status.offset = kImageCrcOffset;
        status.covered = ReadBigEndian32(&image[kImageLengthOffset]);
        status.stored = ReadBigEndian32(&image[kImageCrcOffset]);
        status.computed = Crc32Mpeg2(&image[kMainImageOffset], status.covered);
    }
    ChecksumStatus& info = statuses[2];
    info.present = true;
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
