/*
 * Builds the base images the fuzz targets start from, turns fuzz input into damaged images,
 * repeats the editor's open, and checks what Compose leaves. ComposeAndCheck snapshots the image
 * buffer and runs Compose. After a refusal it checks that nothing changed; after a success it
 * hands over to CheckComposedImage. That function compares block, header, stream and checksums
 * with what the files and tail imply, then reopens the saved image through LoadFile and
 * LocatePictureBlock. Each base image is built on first use and reused for the life of the
 * process.
 */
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

// A compose that said it succeeded must leave a block that decodes to the
// composed block, checksums that hold, and an image that opens again at the
// same place to the composed pictures and tail.
void CheckComposedImage(const EditorState& state, const RecordingFrontEnd& frontEnd, FlashSize size) {
    Require(frontEnd.lastCaption == messages::kSuccessCaption, "a successful compose says so");
    std::array<Bytes, kPictureCount> files;
    // The files are read back from their paths, so the expected block follows what those paths
    // hold at check time, including an empty file.
    for (size_t k = 0; k < kPictureCount; ++k) files[k] = testing::ReadFile(state.picturePaths[k]);
    const Bytes expectedBlock =
        testing::MakeDecodedBlock(files, Bytes(state.tail.get(), state.tail.get() + state.tailLength));
    Require(state.D == expectedBlock.size() && std::memcmp(state.block.get(), expectedBlock.data(), state.D) == 0,
            "the composed block holds each file in its slot, then the tail");

    const uint8_t* header = &state.image[state.H];
    Require(ReadBigEndian32(header + 4) == state.D && ReadBigEndian32(header + 8) == state.K,
            "the block header holds the new sizes");
    // The sum is widened to 64 bits so that a huge value cannot wrap and pass the bound.
    Require(uint64_t{state.H} + kBlockHeaderSize + state.K <= state.profile.imageSize,
            "the new stream lies within the image");
    std::vector<uint8_t> decoded(kBlockCapacity);
    // The stream is decoded into a separate buffer, so the bytes in the image are checked on their
    // own rather than through the state's block.
    const size_t decodedSize = LzssDecode(header + kBlockHeaderSize, state.K, decoded.data(), decoded.size());
    Require(decodedSize == state.D && std::memcmp(decoded.data(), state.block.get(), state.D) == 0,
            "the stream in the image decodes to the composed block");
    const auto checksums = InspectChecksums(state);
    Require(checksums[1].Matches() && checksums[2].Matches(), "the info block's checksums hold");

    // An empty file leaves its slot erased: the block then holds fewer than
    // three pictures, which no open accepts.
    if (std::any_of(files.begin(), files.end(), [](const Bytes& file) { return file.empty(); })) return;
    // Only the profile's image size is copied, then opened in a fresh state with its own front
    // end, so the reopen's messages leave frontEnd's record untouched.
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

}  // namespace

const Bytes& FixtureImage1M() {
    static const Bytes image = testing::MakeFixtureImage();
    return image;
}

const Bytes& FixtureImage2M() {
    static const Bytes image = [] {
        testing::ImageLayout layout;
        layout.imageSize = kImageSize2M;
        layout.mainImageEnd = 0x1C0000;
        return testing::MakeFixtureImage(layout);
    }();
    return image;
}

const Bytes& SmallPicturesImage() {
    static const Bytes image = [] {
        // Each fixture's sequence header and first slices, closed by an end code.
        std::array<Bytes, kPictureCount> pictures = testing::FixturePictures();
        for (Bytes& picture : pictures) {
            // resize cuts each picture to 256 bytes, or pads a shorter one with zero bytes, before
            // the end code is appended.
            picture.resize(256);
            picture.insert(picture.end(), std::begin(kSequenceEndCode), std::end(kSequenceEndCode));
        }
        return testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(2048)));
    }();
    return image;
}

const Bytes& ImageWithBlockAtEnd() {
    static const Bytes image = [] {
        // The block MakeFixtureImage lays out: the fixture stills and a 45 KB tail.
        const Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(45 * 1024));
        Bytes coded(LzssMaxCodedSize(block.size()));
        const size_t codedSize = reference::PlainLzssEncode(block.data(), block.size(), coded.data());
        testing::ImageLayout layout;
        layout.mainImageEnd = kImageSize1M;
        // The offset places the block header and its coded stream so that they end exactly 20
        // bytes (4 plus 16) before the end of the 1 MiB image.
        layout.blockOffset = static_cast<uint32_t>(kImageSize1M - 4 - 16 - kBlockHeaderSize - codedSize);
        return testing::MakeImage(layout, block);
    }();
    return image;
}

DamagedImage DamageImage(const uint8_t* data, size_t size) {
    static const Bytes erasedFlash(kImageSize1M, kFillByte);
    const uint8_t control = data[0];
    const Bytes* base = &erasedFlash;
    switch (control & 0x03u) {
        case 1: base = &FixtureImage1M(); break;
        case 2: base = &ImageWithBlockAtEnd(); break;
        case 3: base = &FixtureImage2M(); break;
        default: break;
    }
    const bool baseIs2M = base->size() == kImageSize2M;
    const bool otherSize = (control & 0x04) != 0;
    // The size choice is the base's size flipped by bit 2: a 2 MiB base with bit 2 set opens as
    // OneMiB, and a 1 MiB base with it set opens as TwoMiB.
    DamagedImage damaged{*base, baseIs2M != otherSize ? FlashSize::TwoMiB : FlashSize::OneMiB, 0};
    // The 24-bit offset wraps at the file size: bytes 10 00 05 on a 1 MiB file give 0x100005 mod
    // 0x100000 = 5.
    const size_t offset = (size_t{data[1]} << 16 | size_t{data[2]} << 8 | data[3]) % damaged.file.size();
    // The patch is clipped at the end of the file; size must be at least kDamageHeaderSize, or the
    // subtraction wraps.
    const size_t patchSize = std::min(size - kDamageHeaderSize, damaged.file.size() - offset);
    std::memcpy(damaged.file.data() + offset, data + kDamageHeaderSize, patchSize);
    damaged.patchEnd = offset + patchSize;
    return damaged;
}

void LoadFile(EditorState& state, const Bytes& file, FlashSize size) {
    state.sizeChoice = size;
    // ApplyProfile comes first because the copy and both flags below use the profile's image size.
    ApplyProfile(state);
    const auto read = static_cast<uint32_t>(std::min<size_t>(file.size(), state.profile.imageSize));
    std::memcpy(state.image.get(), file.data(), read);
    state.imageBytesRead = read;
    state.imageFileLonger = file.size() > state.profile.imageSize;
    state.blockMatchesImage = false;
}

void ComposeAndCheck(EditorState& state, RecordingFrontEnd& frontEnd, FlashSize size) {
    // The snapshot covers the whole buffer capacity, not only the image size, so a refusal that
    // writes anywhere in the buffer is caught.
    const Bytes before(state.image.get(), state.image.get() + kImageCapacity);
    if (!Compose(state, frontEnd)) {
        Require(frontEnd.lastCaption == messages::kErrorCaption, "a refused compose shows an error");
        Require(std::memcmp(state.image.get(), before.data(), before.size()) == 0,
                "a refused compose leaves the image as it was");
        return;
    }
    // A success may rewrite bytes within the image size, but the rest of the buffer up to
    // kImageCapacity must stay as it was.
    Require(std::memcmp(state.image.get() + state.profile.imageSize, before.data() + state.profile.imageSize,
                        kImageCapacity - state.profile.imageSize) == 0,
            "compose changes nothing past the image size");
    CheckComposedImage(state, frontEnd, size);
}

}  // namespace tavix::fuzz
