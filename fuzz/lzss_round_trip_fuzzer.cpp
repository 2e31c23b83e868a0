// LzssEncode of arbitrary bytes equals the plain encoder byte for byte, stays
// within LzssMaxCodedSize, and decodes back to the input.
//
// Input: a mode byte, then the payload. Below 0x80 the payload is the block
// itself. From 0x80 up it is a pattern that is repeated into a block of 4 KiB
// to 20 KiB, so that short inputs reach what only long blocks show: the
// window wrapping around and nodes leaving the trees, long runs of full-length
// matches, and tables whose entries count up (the low seven bits of the mode
// are the step added per repetition to one byte of the pattern).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/lzss.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_lzss.h"

namespace {

constexpr uint8_t kExpandedMode = 0x80;
constexpr size_t kShortestExpansion = 4096 + 64;
constexpr size_t kExpansionRange = 16 * 1024;
constexpr size_t kGuardSize = 64;
constexpr uint8_t kGuardByte = 0xA5;

// Payload: two bytes of length, one byte naming the counting lane, then the pattern.
std::vector<uint8_t> Expand(uint8_t mode, const uint8_t* payload, size_t size) {
    if (size < 4) return {};
    const size_t length = kShortestExpansion + (size_t{payload[0]} << 8 | payload[1]) % kExpansionRange;
    const uint8_t* pattern = payload + 3;
    const size_t period = size - 3;
    const size_t lane = payload[2] % period;
    const auto step = static_cast<uint8_t>(mode & 0x7F);
    std::vector<uint8_t> block(length);
    for (size_t i = 0; i < length; ++i) {
        const size_t column = i % period;
        const size_t round = i / period;
        block[i] = static_cast<uint8_t>(pattern[column] + (column == lane ? round * step : 0));
    }
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tavix::fuzz::Require;
    if (size < 1) return 0;
    const std::vector<uint8_t> block =
        data[0] >= kExpandedMode ? Expand(data[0], data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    const size_t n = block.size();
    const size_t most = tavix::LzssMaxCodedSize(n);

    std::vector<uint8_t> coded(most + kGuardSize, kGuardByte);
    const size_t codedSize = tavix::LzssEncode(block.data(), n, coded.data());
    Require(codedSize <= most, "the coded size stays within LzssMaxCodedSize");
    for (size_t i = most; i < coded.size(); ++i) {
        Require(coded[i] == kGuardByte, "the encoder writes nothing past LzssMaxCodedSize");
    }

    std::vector<uint8_t> expected(most);
    const size_t expectedSize = tavix::reference::PlainLzssEncode(block.data(), n, expected.data());
    Require(codedSize == expectedSize, "the coded size equals the plain encoder's");
    Require(std::equal(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(codedSize), expected.begin()),
            "the stream equals the plain encoder's");

    std::vector<uint8_t> decoded(n);
    Require(tavix::LzssDecode(coded.data(), codedSize, decoded.data(), n) == n, "the stream decodes to the input's length");
    Require(decoded == block, "the stream decodes to the input");
    return 0;
}
