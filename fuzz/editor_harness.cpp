#include "fuzz/editor_harness.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/checksums.h"
#include "core/lzss.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::fuzz {
namespace {

using testing::Bytes;

Bytes FixtureBlock() { return testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(45 * 1024)); }

}  // namespace

const Bytes& FixtureImage1M() {
    static const Bytes image = testing::MakeImage({}, FixtureBlock());
    return image;
}

const Bytes& FixtureImage2M() {
    static const Bytes image = [] {
        testing::ImageLayout layout;
        layout.imageSize = kImageSize2M;
        layout.mainImageEnd = 0x1C0000;
        return testing::MakeImage(layout, FixtureBlock());
    }();
    return image;
}

const Bytes& SmallPicturesImage() {
    static const Bytes image = [] {
        // Each fixture's sequence header and first slices, closed by an end code.
        std::array<Bytes, kPictureCount> pictures = testing::FixturePictures();
        for (Bytes& picture : pictures) {
            picture.resize(256);
            picture.insert(picture.end(), std::begin(kSequenceEndCode), std::end(kSequenceEndCode));
        }
        return testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(2048)));
    }();
    return image;
}

const Bytes& ImageWithBlockAtEnd() {
    static const Bytes image = [] {
        const Bytes block = FixtureBlock();
        Bytes coded(LzssMaxCodedSize(block.size()));
        const size_t codedSize = reference::PlainLzssEncode(block.data(), block.size(), coded.data());
        testing::ImageLayout layout;
        layout.mainImageEnd = kImageSize1M;
        layout.blockOffset = static_cast<uint32_t>(kImageSize1M - 4 - 16 - kBlockHeaderSize - codedSize);
        return testing::MakeImage(layout, block);
    }();
    return image;
}

void LoadFile(EditorState& state, const Bytes& file, FlashSize size) {
    state.sizeChoice = size;
    ApplyProfile(state);
    const auto read = static_cast<uint32_t>(std::min<size_t>(file.size(), state.profile.imageSize));
    std::memcpy(state.image.get(), file.data(), read);
    state.imageBytesRead = read;
    state.imageFileLonger = file.size() > state.profile.imageSize;
    state.blockMatchesImage = false;
}

void CheckComposedImage(const EditorState& state, const RecordingFrontEnd& frontEnd, FlashSize size) {
    Require(frontEnd.lastCaption == messages::kSuccessCaption, "a successful compose says so");
    std::array<Bytes, kPictureCount> files;
    for (size_t k = 0; k < kPictureCount; ++k) files[k] = testing::ReadFile(state.picturePaths[k]);
    const Bytes expectedBlock =
        testing::MakeDecodedBlock(files, Bytes(state.tail.get(), state.tail.get() + state.tailLength));
    Require(state.D == expectedBlock.size() && std::memcmp(state.block.get(), expectedBlock.data(), state.D) == 0,
            "the composed block holds each file in its slot, then the tail");

    const uint8_t* header = &state.image[state.H];
    Require(ReadBigEndian32(header + 4) == state.D && ReadBigEndian32(header + 8) == state.K,
            "the block header holds the new sizes");
    Require(uint64_t{state.H} + kBlockHeaderSize + state.K <= state.profile.imageSize,
            "the new stream lies within the image");
    std::vector<uint8_t> decoded(kBlockCapacity);
    const size_t decodedSize = LzssDecode(header + kBlockHeaderSize, state.K, decoded.data(), decoded.size());
    Require(decodedSize == state.D && std::memcmp(decoded.data(), state.block.get(), state.D) == 0,
            "the stream in the image decodes to the composed block");
    const auto checksums = InspectChecksums(state);
    Require(checksums[1].Matches() && checksums[2].Matches(), "the info block's checksums hold");

    // An empty file leaves its slot erased: the block then holds fewer than
    // three pictures, which no open accepts.
    if (std::any_of(files.begin(), files.end(), [](const Bytes& file) { return file.empty(); })) return;
    const Bytes saved(state.image.get(), state.image.get() + state.profile.imageSize);
    EditorState reopened;
    LoadFile(reopened, saved, size);
    RecordingFrontEnd silent;
    Require(LocatePictureBlock(reopened, silent), "the composed image opens again");
    Require(reopened.H == state.H, "the composed image opens at the same block");
    for (PictureKind kind : kAllPictures) {
        const auto k = static_cast<size_t>(Index(kind));
        Require(PictureSize(reopened, kind) == files[k].size() &&
                    std::memcmp(reopened.pictures[k].get(), files[k].data(), files[k].size()) == 0,
                "the composed image opens to the composed pictures");
    }
    Require(reopened.tailLength == state.tailLength &&
                std::memcmp(reopened.tail.get(), state.tail.get(), state.tailLength) == 0,
            "the composed image keeps the tail");
}

}  // namespace tavix::fuzz
