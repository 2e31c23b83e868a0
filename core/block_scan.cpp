#include "core/block_scan.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"

namespace tavix {
namespace {

bool PatternAt(const uint8_t* p) {
    return std::memcmp(p, kBlockMagic, 4) == 0 && p[kBlockHeaderSize] == 0xFF &&
           std::memcmp(p + kBlockHeaderSize + 1, kSequenceHeaderCode, 4) == 0;
}

}  // namespace

std::optional<uint32_t> FindPictureBlock(const uint8_t* image, uint32_t searchable) {
    if (searchable < kBlockPatternLength) return std::nullopt;
    const uint32_t highest = std::min(searchable - kBlockPatternLength, kBlockScanLimit - 1);
    // Several matches: the highest wins, so scan downwards and stop at the
    // first. Eight bytes at a time look for the magic's first byte.
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    constexpr uint64_t kFirstMagicByte = kOnes * kBlockMagic[0];
    uint32_t end = highest + 1;
    for (; end >= 8; end -= 8) {
        uint64_t word;
        std::memcpy(&word, image + end - 8, sizeof word);
        const uint64_t difference = word ^ kFirstMagicByte;
        if (((difference - kOnes) & ~difference & kHighBits) == 0) continue;
        for (uint32_t p = end; p-- > end - 8;) {
            if (PatternAt(image + p)) return p;
        }
    }
    while (end-- > 0) {
        if (PatternAt(image + end)) return end;
    }
    return std::nullopt;
}

}  // namespace tavix
