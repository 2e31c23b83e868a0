// An arbitrary flash image through what the editor does with it: the open
// (the image read into the editor state, then LocatePictureBlock) and, when
// that succeeds, Compose with picture files. Nothing may crash; a failure
// always shows an error; a refused compose leaves the image byte for byte as
// it was; a successful one leaves a block that decodes to the composed block,
// checksums that hold, and an image that opens again to the same pictures.
//
// Input: a control byte, three bytes of offset, then bytes that overwrite the
// base image from that offset. The control byte picks:
//   bits 0-1  the base image: erased flash (so the input itself is the .bin,
//             padded with 0xFF to 1 MiB), a realistic 1 MiB image, one whose
//             block ends just before the main image's trailer, or a 2 MiB image;
//   bit 2     the other size choice than the base image's;
//   bit 3     a file cut short at the end of the overwritten bytes;
//   bit 4     a file longer than the chosen size;
//   bits 5-7  the picture files compose reads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/checksums.h"
#include "core/editor_state.h"
#include "core/lzss.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "fuzz/fuzz_check.h"
#include "tests/reference/plain_lzss.h"
#include "tests/support/image_builder.h"

namespace {

using tavix::EditorState;
using tavix::fuzz::Require;
using tavix::testing::Bytes;

constexpr size_t kHeaderSize = 4;

struct RecordingFrontEnd : tavix::FrontEnd {
    void ShowMessage(const std::string& text, const std::string& caption, tavix::MessageIcon) override {
        lastText = text;
        lastCaption = caption;
        ++shown;
    }
    void SetPictureDisplay(tavix::PictureKind, const std::string&) override {}

    std::string lastText;
    std::string lastCaption;
    int shown = 0;
};

Bytes FixtureBlock() {
    return tavix::testing::MakeDecodedBlock(tavix::testing::FixturePictures(), tavix::testing::MakeBlockTail(45 * 1024));
}

// The fixture block placed so that its stream ends just before the trailer,
// which sits at the very end of the image: a longer stream would run over it.
Bytes ImageWithBlockAtEnd() {
    const Bytes block = FixtureBlock();
    Bytes coded(tavix::LzssMaxCodedSize(block.size()));
    const size_t codedSize = tavix::reference::PlainLzssEncode(block.data(), block.size(), coded.data());
    tavix::testing::ImageLayout layout;
    layout.mainImageEnd = tavix::kImageSize1M;
    layout.blockOffset = static_cast<uint32_t>(tavix::kImageSize1M - 4 - 16 - tavix::kBlockHeaderSize - codedSize);
    return tavix::testing::MakeImage(layout, block);
}

Bytes TwoMiBImage() {
    tavix::testing::ImageLayout layout;
    layout.imageSize = tavix::kImageSize2M;
    layout.mainImageEnd = 0x1C0000;
    return tavix::testing::MakeImage(layout, FixtureBlock());
}

const Bytes& BaseImage(size_t which) {
    static const std::array<Bytes, 4> bases = {Bytes(tavix::kImageSize1M, tavix::kFillByte),
                                               tavix::testing::MakeImage({}, FixtureBlock()), ImageWithBlockAtEnd(),
                                               TwoMiBImage()};
    return bases[which];
}

std::array<std::string, tavix::kPictureCount> PictureFiles(int set) {
    using tavix::testing::FixturePath;
    const std::string boot = FixturePath("boot.mpg");
    const std::string menu = FixturePath("menu.mpg");
    const std::string broadcast = FixturePath("broadcast.mpg");
    const std::string replacement = FixturePath("replacement.mpg");
    switch (set) {
        case 1: return {replacement, menu, broadcast};
        case 2: return {boot, replacement, broadcast};
        case 3: return {boot, menu, replacement};
        case 4: return {boot, FixturePath("program_stream.mpg"), broadcast};  // not an elementary stream
        case 5: return {boot, menu, FixturePath("missing.mpg")};
        case 6: return {broadcast, boot, menu};                                // each in another slot
        case 7: return {replacement, replacement, replacement};
        default: return {boot, menu, broadcast};
    }
}

// What the open command leaves in the state once the file is read.
void LoadFile(EditorState& state, const Bytes& file, tavix::FlashSize size) {
    state.sizeChoice = size;
    tavix::ApplyProfile(state);
    const auto read = static_cast<uint32_t>(std::min<size_t>(file.size(), state.profile.imageSize));
    std::memcpy(state.image.get(), file.data(), read);
    state.imageBytesRead = read;
    state.imageFileLonger = file.size() > state.profile.imageSize;
    state.blockMatchesImage = false;
}

void CheckComposedImage(const EditorState& state, const RecordingFrontEnd& frontEnd, tavix::FlashSize size) {
    Require(frontEnd.lastCaption == tavix::messages::kSuccessCaption, "a successful compose says so");
    const uint8_t* header = &state.image[state.H];
    Require(tavix::ReadBigEndian32(header + 4) == state.D && tavix::ReadBigEndian32(header + 8) == state.K,
            "the block header holds the new sizes");
    Require(uint64_t{state.H} + tavix::kBlockHeaderSize + state.K <= state.profile.imageSize,
            "the new stream lies within the image");
    std::vector<uint8_t> decoded(tavix::kBlockCapacity);
    const size_t decodedSize =
        tavix::LzssDecode(header + tavix::kBlockHeaderSize, state.K, decoded.data(), decoded.size());
    Require(decodedSize == state.D && std::memcmp(decoded.data(), state.block.get(), state.D) == 0,
            "the stream in the image decodes to the composed block");
    const auto checksums = tavix::InspectChecksums(state);
    Require(checksums[1].Matches() && checksums[2].Matches(), "the info block's checksums hold");

    // An empty boot picture leaves nothing for the next open to find.
    if (state.block[tavix::kBootSlotStart] == tavix::kFillByte) return;
    const Bytes saved(state.image.get(), state.image.get() + state.profile.imageSize);
    EditorState reopened;
    LoadFile(reopened, saved, size);
    RecordingFrontEnd silent;
    Require(tavix::LocatePictureBlock(reopened, silent), "the composed image opens again");
    Require(reopened.H == state.H, "the composed image opens at the same block");
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        const auto k = static_cast<size_t>(tavix::Index(kind));
        const uint32_t pictureSize = tavix::PictureSize(reopened, kind);
        const Bytes file = tavix::testing::ReadFile(state.picturePaths[k]);
        Require(pictureSize == file.size() && std::memcmp(reopened.pictures[k].get(), file.data(), file.size()) == 0,
                "the composed image opens to the composed pictures");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderSize) return 0;
    const uint8_t control = data[0];
    const Bytes& base = BaseImage(control & 0x03u);
    const bool baseIs2M = base.size() == tavix::kImageSize2M;
    const bool otherSize = (control & 0x04) != 0;
    const tavix::FlashSize flashSize = baseIs2M != otherSize ? tavix::FlashSize::TwoMiB : tavix::FlashSize::OneMiB;

    Bytes file = base;
    const size_t offset = (size_t{data[1]} << 16 | size_t{data[2]} << 8 | data[3]) % file.size();
    const size_t patchSize = std::min(size - kHeaderSize, file.size() - offset);
    std::memcpy(file.data() + offset, data + kHeaderSize, patchSize);
    if (control & 0x08) file.resize(offset + patchSize);
    if (control & 0x10) file.resize(file.size() + 1, tavix::kFillByte);

    EditorState state;
    LoadFile(state, file, flashSize);
    RecordingFrontEnd frontEnd;
    if (!tavix::LocatePictureBlock(state, frontEnd)) {
        Require(frontEnd.lastCaption == tavix::messages::kErrorCaption, "a failed open shows an error");
        return 0;
    }
    Require(frontEnd.shown == 0, "a successful open shows nothing");
    Require(uint64_t{state.H} + tavix::kBlockHeaderSize + state.K <= state.imageBytesRead,
            "the block found lies within the bytes read");

    state.picturePaths = PictureFiles(control >> 5);
    state.pictureChosen = {true, true, true};
    const Bytes before(state.image.get(), state.image.get() + tavix::kImageCapacity);
    if (!tavix::Compose(state, frontEnd)) {
        Require(frontEnd.lastCaption == tavix::messages::kErrorCaption, "a refused compose shows an error");
        Require(std::memcmp(state.image.get(), before.data(), before.size()) == 0,
                "a refused compose leaves the image as it was");
        return 0;
    }
    Require(std::memcmp(state.image.get() + state.profile.imageSize, before.data() + state.profile.imageSize,
                        tavix::kImageCapacity - state.profile.imageSize) == 0,
            "compose changes nothing past the image size");
    CheckComposedImage(state, frontEnd, flashSize);
    return 0;
}
