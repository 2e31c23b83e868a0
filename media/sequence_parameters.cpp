/*
 * Parses an MPEG-1/2 sequence header bit by bit with a reader that gives zeros past the end and
 * remembers the overrun. It then looks for a sequence extension at the next start code. Finding
 * one marks the stream MPEG-2, adds the extension's high bits to the sizes, bit rate and VBV size,
 * and starts a search for the first picture coding extension, which holds the field order. The
 * parsed values feed the display aspect and the comparison of two stills' formats.
 */
#include "media/sequence_parameters.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "media/start_codes.h"

namespace tavix::media {
namespace {

// Reads big-endian bit fields; a read past the end sets `overrun` and gives
// zeros, so a short header is noticed once, at the end.
class BitReader {
public:
    BitReader(const uint8_t* bytes, size_t size, size_t offset) : bytes_(bytes), size_(size), bit_(offset * 8) {}

    // Bits come most significant first. A missing bit still shifts and advances, so reading 12
    // bits with 4 left gives those 4 followed by 8 zeros.
    uint32_t Read(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            const size_t byte = bit_ / 8;
            if (byte >= size_) {
                overrun_ = true;
                value <<= 1;
                continue;
            }
            value = value << 1 | ((bytes_[byte] >> (7 - bit_ % 8)) & 1u);
        }
        return value;
    }
    void Skip(size_t count) { bit_ += count; }
    // Rounds up to the next whole byte: after 95 bits the offset is 12.
    size_t ByteOffset() const { return (bit_ + 7) / 8; }
    // Skip can move past the end without reading, so the position is also checked: skipping a
    // 64-byte matrix in a 40-byte buffer counts as an overrun.
    bool Overrun() const { return overrun_ || bit_ > size_ * 8; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t bit_;
    bool overrun_ = false;
};

constexpr uint32_t kSequenceExtensionId = 1;        // extension_start_code_identifier after 00 00 01 B5
constexpr uint32_t kPictureCodingExtensionId = 8;
constexpr size_t kQuantiserMatrixBits = 64 * 8;

bool IsExtension(const uint8_t* bytes, size_t size, size_t at, uint32_t id) {
    // The identifier is the high four bits of the byte after the start code. When no start code
    // was found, `at` is not below size, so this is false.
    return at + kStartCodeSize < size && bytes[at + 3] == kExtensionStartCode && (bytes[at + 4] >> 4) == id;
}

// The sequence extension, right after the header: it makes the stream MPEG-2.
bool ReadSequenceExtension(const uint8_t* bytes, size_t size, size_t at, SequenceParameters& p) {
    BitReader bits(bytes, size, at + kStartCodeSize);
    bits.Skip(4);
    p.mpegVersion = 2;
    p.profileAndLevel = static_cast<int>(bits.Read(8));
    p.progressiveSequence = bits.Read(1) != 0;
    p.chromaFormat = static_cast<int>(bits.Read(2));
    // These are the top two bits of each 14-bit size: a value of 1 adds 4096.
    p.width |= static_cast<int>(bits.Read(2) << 12);
    p.height |= static_cast<int>(bits.Read(2) << 12);
    p.bitRateValue |= bits.Read(12) << 18;
    bits.Skip(1);  // marker bit
    p.vbvBufferSizeValue |= bits.Read(8) << 10;
    p.lowDelay = bits.Read(1) != 0;
    p.frameRateExtensionN = static_cast<int>(bits.Read(2));
    p.frameRateExtensionD = static_cast<int>(bits.Read(5));
    return !bits.Overrun();
}

// The field order of an interlaced still lives in the picture coding
// extension of its first picture, after the GOP and picture headers.
void ReadFirstPictureCodingExtension(const uint8_t* bytes, size_t size, size_t from, SequenceParameters& p) {
    // Every start code after the sequence extension is tried, since GOP and picture headers come
    // in between; only the first picture coding extension is read.
    for (size_t at = FindStartCode(bytes, size, from); at < size; at = FindStartCode(bytes, size, at + 3)) {
        if (!IsExtension(bytes, size, at, kPictureCodingExtensionId)) continue;
        BitReader bits(bytes, size, at + kStartCodeSize);
        bits.Skip(4 + 16 + 2 + 2);  // identifier, f_codes, intra_dc_precision, picture_structure
        const bool topFieldFirst = bits.Read(1) != 0;
        bits.Skip(7);  // frame_pred_frame_dct ... chroma_420_type
        const bool progressiveFrame = bits.Read(1) != 0;
        // A truncated extension leaves the defaults: top field second, progressive frame.
        if (bits.Overrun()) return;
        p.topFieldFirst = topFieldFirst;
        p.progressiveFrame = progressiveFrame;
        return;
    }
}

}  // namespace

std::optional<SequenceParameters> ReadSequenceParameters(const uint8_t* bytes, size_t size) {
    if (size < kStartCodeSize || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 || bytes[3] != kSequenceHeaderCode) {
        return std::nullopt;
    }
    SequenceParameters p;
    BitReader bits(bytes, size, kStartCodeSize);
    p.width = static_cast<int>(bits.Read(12));
    p.height = static_cast<int>(bits.Read(12));
    p.aspectRatioCode = static_cast<int>(bits.Read(4));
    p.frameRateCode = static_cast<int>(bits.Read(4));
    p.bitRateValue = bits.Read(18);
    bits.Skip(1);  // marker bit
    p.vbvBufferSizeValue = bits.Read(10);
    p.constrainedParameters = bits.Read(1) != 0;
    p.loadsIntraMatrix = bits.Read(1) != 0;
    // A loaded matrix is 64 entries of 8 bits, skipped unread.
    if (p.loadsIntraMatrix) bits.Skip(kQuantiserMatrixBits);
    p.loadsNonIntraMatrix = bits.Read(1) != 0;
    if (p.loadsNonIntraMatrix) bits.Skip(kQuantiserMatrixBits);
    if (bits.Overrun()) return std::nullopt;

    // The extension counts only as the first start code after the header's last bit, rounded up to
    // a byte.
    const size_t next = FindStartCode(bytes, size, bits.ByteOffset());
    if (IsExtension(bytes, size, next, kSequenceExtensionId)) {
        if (!ReadSequenceExtension(bytes, size, next, p)) return std::nullopt;
        ReadFirstPictureCodingExtension(bytes, size, next + kStartCodeSize, p);
    }
    // A zero size is refused, and so is the reserved chroma code 0 an MPEG-2 extension can carry;
    // MPEG-1 keeps the default 1.
    if (p.width == 0 || p.height == 0 || p.chromaFormat == 0) return std::nullopt;
    return p;
}

const char* ChromaFormatName(int chromaFormat) {
    switch (chromaFormat) {
        case 1: return "4:2:0";
        case 2: return "4:2:2";
        case 3: return "4:4:4";
        default: return "?";
    }
}

bool IsStandardDefinition(const SequenceParameters& p) {
    constexpr int kWidths[] = {720, 704, 544, 528, 480, 352};
    constexpr int kHeights[] = {576, 480, 288, 240};
    return std::find(std::begin(kWidths), std::end(kWidths), p.width) != std::end(kWidths) &&
           std::find(std::begin(kHeights), std::end(kHeights), p.height) != std::end(kHeights);
}

double DisplayAspect(const SequenceParameters& p, ScreenShape screen) {
    constexpr double kFourByThree = 4.0 / 3.0;
    constexpr double kSixteenByNine = 16.0 / 9.0;
    const bool standardDefinition = IsStandardDefinition(p);
    // On a 16:9 screen a standard-definition frame is 16:9, whatever its header says.
    if (standardDefinition && screen == ScreenShape::SixteenByNine) return kSixteenByNine;
    const double squareSamples = static_cast<double>(p.width) / p.height;
    if (p.mpegVersion == 2) {
        switch (p.aspectRatioCode) {
            case 3: return kSixteenByNine;
            case 2: return kFourByThree;
            case 4: return standardDefinition ? kFourByThree : 2.21;
            default: return standardDefinition ? kFourByThree : squareSamples;
        }
    }
    // Height over width of one sample, by MPEG-1 pel aspect ratio code.
    constexpr double kPelAspect[16] = {1.0,    1.0,    0.6735, 0.7031, 0.7615, 0.8055, 0.8437, 0.8935,
                                       0.9157, 0.9815, 1.0255, 1.0695, 1.0950, 1.1575, 1.2015, 1.0};
    // For 720 × 576 MPEG-1 with code 3 (0.7031), 1.25 / 0.7031 ≈ 1.778 is within 5% of 16:9 and is
    // kept; code 8 (0.9157) gives about 1.365, which becomes 4:3. The mask keeps the index inside
    // the 16 entries.
    const double sampleShape = squareSamples / kPelAspect[p.aspectRatioCode & 15];
    // The 16:9 sample shapes give 1.74 to 1.78 at the standard widths; the
    // box has no other wide mode, so anything near that is 16:9 and the rest
    // fills a 4:3 screen.
    constexpr double kNearSixteenByNine = 0.05;
    if (!standardDefinition || std::abs(sampleShape / kSixteenByNine - 1.0) <= kNearSixteenByNine) return sampleShape;
    return kFourByThree;
}

bool HasSameStillFormat(const SequenceParameters& a, const SequenceParameters& b) {
    // Field order is compared only for interlaced sequences; progressive stills match whatever
    // their topFieldFirst.
    const bool interlaced = !a.progressiveSequence;
    return a.width == b.width && a.height == b.height && a.aspectRatioCode == b.aspectRatioCode &&
           a.frameRateCode == b.frameRateCode && a.mpegVersion == b.mpegVersion && a.chromaFormat == b.chromaFormat &&
           a.progressiveSequence == b.progressiveSequence && (!interlaced || a.topFieldFirst == b.topFieldFirst) &&
           a.profileAndLevel == b.profileAndLevel && a.frameRateExtensionN == b.frameRateExtensionN &&
           a.frameRateExtensionD == b.frameRateExtensionD;
}

}  // namespace tavix::media
