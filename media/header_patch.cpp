#include "media/header_patch.h"

#include "media/start_codes.h"

namespace tavix::media {
namespace {

// Overwrites `count` bits from bit `position`, most significant first.
void WriteBits(uint8_t* bytes, size_t position, int count, uint32_t value) {
    for (int i = count - 1; i >= 0; --i, ++position) {
        const auto mask = static_cast<uint8_t>(0x80u >> (position % 8));
        if ((value >> i) & 1u) {
            bytes[position / 8] |= mask;
        } else {
            bytes[position / 8] &= static_cast<uint8_t>(~mask);
        }
    }
}

// Bit positions from the first byte of the sequence header code.
constexpr size_t kAspectBit = 56;            // after the code and the two 12-bit sizes
constexpr size_t kFrameRateBit = 60;
constexpr size_t kBitRateBit = 64;           // 18 bits, then a marker bit
constexpr size_t kVbvBit = 83;               // 10 bits
constexpr size_t kConstrainedBit = 93;
constexpr size_t kShortestHeader = 12;       // bytes up to the matrix load flags

// From the first byte of the sequence extension's start code.
constexpr size_t kProfileLevelBit = 36;
constexpr size_t kBitRateExtensionBit = 51;  // 12 bits, then a marker bit
constexpr size_t kVbvExtensionBit = 64;      // 8 bits
constexpr size_t kLowDelayBit = 72;
constexpr size_t kFrameRateExtensionBit = 73;  // n: 2 bits, d: 5 bits
constexpr size_t kSequenceExtensionSize = 10;

}  // namespace

bool PatchSequenceFields(uint8_t* still, size_t size, const SequenceParameters& original) {
    const std::optional<SequenceParameters> coded = ReadSequenceParameters(still, size);
    if (!coded || coded->mpegVersion != original.mpegVersion || size < kShortestHeader) return false;
    WriteBits(still, kAspectBit, 4, static_cast<uint32_t>(original.aspectRatioCode));
    WriteBits(still, kFrameRateBit, 4, static_cast<uint32_t>(original.frameRateCode));
    WriteBits(still, kBitRateBit, 18, original.bitRateValue & 0x3FFFF);
    WriteBits(still, kVbvBit, 10, original.vbvBufferSizeValue & 0x3FF);
    WriteBits(still, kConstrainedBit, 1, original.constrainedParameters ? 1 : 0);
    if (original.mpegVersion == 1) return true;

    // ReadSequenceParameters found the extension right after the header.
    size_t at = FindStartCode(still, size, 4);
    while (at + kSequenceExtensionSize <= size && still[at + 3] != kExtensionStartCode) at = FindStartCode(still, size, at + 3);
    if (at + kSequenceExtensionSize > size) return false;
    uint8_t* extension = still + at;
    WriteBits(extension, kProfileLevelBit, 8, static_cast<uint32_t>(original.profileAndLevel));
    WriteBits(extension, kBitRateExtensionBit, 12, original.bitRateValue >> 18);
    WriteBits(extension, kVbvExtensionBit, 8, original.vbvBufferSizeValue >> 10);
    WriteBits(extension, kLowDelayBit, 1, original.lowDelay ? 1 : 0);
    WriteBits(extension, kFrameRateExtensionBit, 2, static_cast<uint32_t>(original.frameRateExtensionN));
    WriteBits(extension, kFrameRateExtensionBit + 2, 5, static_cast<uint32_t>(original.frameRateExtensionD));
    return true;
}

}  // namespace tavix::media
