#include "bench/bench_data.h"

#include <algorithm>
#include <cstring>

#include "core/block_scan.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::bench {
namespace {

constexpr size_t kRealisticTailSize = 45 * 1024;
constexpr uint32_t kOneMiBTailSeed = 11;

Bytes Encode(const Bytes& block) {
    Bytes stream(block.size() + block.size() / 8 + 16);
    stream.resize(reference::PlainLzssEncode(block.data(), block.size(), stream.data()));
    return stream;
}

}  // namespace

const Bytes& RealisticBlock() {
    static const Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(),
                                                         testing::MakeBlockTail(kRealisticTailSize));
    return block;
}

const Bytes& OneMiBBlock() {
    static const Bytes block = [] {
        Bytes bytes = RealisticBlock();
        const Bytes more = testing::MakeBlockTail(kBlockCapacity - bytes.size(), kOneMiBTailSeed);
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    }();
    return block;
}

const Bytes& RealisticStream() {
    static const Bytes stream = Encode(RealisticBlock());
    return stream;
}

const Bytes& OneMiBStream() {
    static const Bytes stream = Encode(OneMiBBlock());
    return stream;
}

const Bytes& TwoMiBImage() {
    static const Bytes image = [] {
        testing::ImageLayout layout;
        layout.imageSize = kImageSize2M;
        layout.mainImageEnd = 0x1C0000;
        return testing::MakeImage(layout, RealisticBlock());
    }();
    return image;
}

const Bytes& FixtureImage() {
    static const Bytes image = testing::MakeImage(testing::ImageLayout{}, RealisticBlock());
    return image;
}

const Bytes& ImageWithoutBlock() {
    static const Bytes image = [] {
        Bytes bytes = FixtureImage();
        bytes[testing::ImageLayout{}.blockOffset] = 0;
        return bytes;
    }();
    return image;
}

std::optional<uint32_t> MemmemFindPictureBlock(const uint8_t* image, uint32_t searchable) {
    static constexpr uint8_t kStreamStart[5] = {0xFF, 0x00, 0x00, 0x01, 0xB3};
    if (searchable < kBlockPatternLength) return std::nullopt;
    // The pattern must lie whole in the searchable bytes and start below 1 MiB.
    const uint32_t candidates = std::min(searchable - kBlockPatternLength + 1, kBlockScanLimit);
    const uint8_t* end = image + candidates + sizeof kBlockMagic - 1;
    std::optional<uint32_t> found;
    for (const uint8_t* at = image; at < end;) {
        const void* hit = memmem(at, static_cast<size_t>(end - at), kBlockMagic, sizeof kBlockMagic);
        if (hit == nullptr) break;
        const uint8_t* p = static_cast<const uint8_t*>(hit);
        if (std::memcmp(p + kBlockHeaderSize, kStreamStart, sizeof kStreamStart) == 0) {
            found = static_cast<uint32_t>(p - image);
        }
        at = p + 1;
    }
    return found;
}

}  // namespace tavix::bench
