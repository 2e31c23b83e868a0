#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::Bytes;
using testing::DisplayChange;
using testing::ErrorMessage;
using testing::RecordingFrontEnd;
using testing::SameBytes;
using testing::ShownMessage;
using testing::TestFolder;

// The builder's default layout: the picture block and the end of the main
// image, whose last four bytes are the trailer. kTwoMiB holds the same block
// in a 2 MiB image.
const uint32_t kH = testing::ImageLayout{}.blockOffset;
const uint32_t kMainImageEnd = testing::ImageLayout{}.mainImageEnd;
const testing::ImageLayout kTwoMiB = testing::Layout(0x200000, 0x70000, 0x1C0000);

const ShownMessage kDone = {messages::kComposeDone, messages::kSuccessCaption, MessageIcon::None};

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t BigEndianAt(const Bytes& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Bytes Cut(Bytes image, size_t size) {
    image.resize(size);
    return image;
}

uint32_t CodedSizeIn(const Bytes& image, uint32_t h) { return BigEndianAt(image, h + 8); }

// The fixture image with one 32-bit field rewritten.
Bytes FixtureWith(size_t field, uint32_t value) {
    Bytes image = testing::FixtureImage();
    PutBigEndian(image, field, value);
    return image;
}

Bytes ImageWith(const testing::ImageLayout& layout, size_t field, uint32_t value) {
    Bytes image = testing::MakeFixtureImage(layout);
    PutBigEndian(image, field, value);
    return image;
}

// An image whose block holds these pictures in its slots and the fixture tail.
Bytes ImageOfPictures(const std::array<Bytes, 3>& pictures) {
    return testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45 * 1024)));
}

Bytes WithoutEndCode(Bytes picture) {
    picture.erase(picture.end() - 4, picture.end());
    return picture;
}

Bytes Twice(const Bytes& picture) {
    Bytes twice = picture;
    twice.insert(twice.end(), picture.begin(), picture.end());
    return twice;
}

// 00 00 01 B2 is a user-data start code: the picture keeps its size and its
// end code but loses its sequence header.
Bytes WithoutSequenceHeader(Bytes picture) {
    picture[3] = 0xB2;
    return picture;
}

// How many tokens the stream's last group holds. A group is a flag byte and
// up to eight tokens: a set bit announces a one-byte literal, a clear bit a
// two-byte match.
int TokensInLastGroup(const Bytes& stream) {
    size_t i = 0;
    int tokens = 0;
    while (i < stream.size()) {
        const uint8_t flags = stream[i++];
        for (tokens = 0; tokens < 8 && i < stream.size(); ++tokens) i += (flags >> tokens & 1) ? 1 : 2;
    }
    return tokens;
}

// The fixture image whose stream goes on past the block's last byte with
// matches of 18 bytes at distance 1 until it would decode to more than the
// 1 MiB block buffer. The header keeps the block's decoded size D; only K grows.
Bytes StreamDecodingPastTheBlockBuffer() {
    Bytes image = testing::FixtureImage();
    const uint32_t decodedSize = BigEndianAt(image, kH + 4);
    const uint32_t codedSize = CodedSizeIn(image, kH);
    const Bytes stream(image.begin() + kH + 12, image.begin() + kH + 12 + codedSize);
    Bytes more;
    // The last group's unused flag bits are clear, so its free token places
    // are read as matches.
    int tokens = TokensInLastGroup(stream);
    for (size_t decoded = decodedSize; decoded <= kBlockCapacity + 0x1000; decoded += 18) {
        if (tokens == 8) {
            more.push_back(0x00);  // a flag byte of eight matches
            tokens = 0;
        }
        more.insert(more.end(), {0xF0, 0x01});  // length 15 + 3, distance 1
        ++tokens;
    }
    const size_t streamEnd = kH + 12 + codedSize + more.size();
    if (streamEnd > kMainImageEnd - 4) throw std::logic_error("the longer stream would run over the trailer");
    std::copy(more.begin(), more.end(), image.begin() + kH + 12 + codedSize);
    PutBigEndian(image, kH + 8, static_cast<uint32_t>(codedSize + more.size()));
    return image;
}

struct DamagedImageCase {
    std::string name;
    FlashSize size = FlashSize::OneMiB;
    std::function<Bytes()> file;
    std::vector<ShownMessage> openShows;     // in order; empty when the open succeeds
    std::vector<ShownMessage> composeShows;  // {kDone} when compose succeeds
    std::array<std::string, 3> pictures;         // fixture files, or the folder's name
    std::optional<PictureKind> folderInPlaceOf;  // that picture's path names a folder
};

void PrintTo(const DamagedImageCase& c, std::ostream* out) { *out << c.name; }

const std::array<std::string, 3> kFixtureStills = {"boot.mpg", "menu.mpg", "broadcast.mpg"};

// The open refuses the file; compose afterwards must not write into it.
DamagedImageCase RefusedAtOpen(std::string name, FlashSize size, std::function<Bytes()> file, const char* message) {
    DamagedImageCase c;
    c.name = std::move(name);
    c.size = size;
    c.file = std::move(file);
    c.openShows = {ErrorMessage(message)};
    c.composeShows = {ErrorMessage(messages::kComposeNeedsOpenImage)};
    return c;
}

// The open finds three pictures; compose shows `composeShows`.
DamagedImageCase OpenedThenComposed(std::string name, FlashSize size, std::function<Bytes()> file,
                                    std::vector<ShownMessage> composeShows,
                                    std::array<std::string, 3> pictures = kFixtureStills,
                                    std::optional<PictureKind> folderInPlaceOf = std::nullopt) {
    DamagedImageCase c;
    c.name = std::move(name);
    c.size = size;
    c.file = std::move(file);
    c.composeShows = std::move(composeShows);
    c.pictures = std::move(pictures);
    c.folderInPlaceOf = folderInPlaceOf;
    return c;
}

std::vector<DamagedImageCase> DamagedImages() {
    using messages::kBlockSizesDamaged;
    using messages::kNotThreePictures;
    using messages::kPictureDataNotFound;
    constexpr FlashSize k1M = FlashSize::OneMiB;
    constexpr FlashSize k2M = FlashSize::TwoMiB;
    const auto fixture = [] { return testing::FixtureImage(); };
    const std::array<Bytes, 3> stills = testing::FixturePictures();
    const Bytes replacement = testing::LoadFixture("replacement.mpg");
    return {
        RefusedAtOpen("EmptyFile", k1M, [] { return Bytes{}; }, kPictureDataNotFound),
        RefusedAtOpen("FileCutInsideTheBlockHeader", k1M, [] { return Cut(testing::FixtureImage(), kH + 8); },
                      kPictureDataNotFound),
        RefusedAtOpen("FileCutInsideTheCodedStream", k1M,
                      [] {
                          const Bytes& image = testing::FixtureImage();
                          return Cut(image, kH + 12 + CodedSizeIn(image, kH) / 2);
                      },
                      kBlockSizesDamaged),
        RefusedAtOpen("DecodedSizeOfFourGiB", k1M, [] { return FixtureWith(kH + 4, 0xFFFFFFFF); },
                      kBlockSizesDamaged),
        RefusedAtOpen("DecodedSizeOfTheWholeBufferWithAShorterStream", k1M,
                      [] { return FixtureWith(kH + 4, 0x100000); }, kBlockSizesDamaged),
        RefusedAtOpen("CodedSizeAboveTheBufferInsideATwoMiBImage", k2M,
                      [] { return ImageWith(kTwoMiB, kH + 8, 0x100001); }, kBlockSizesDamaged),
        RefusedAtOpen("CodedSizeOfOneMiBPastTheImageEnd", k1M, [] { return FixtureWith(kH + 8, 0x100000); },
                      kBlockSizesDamaged),
        // A block at the very end of the scanned mebibyte whose stream would
        // end one byte past the 2 MiB image.
        RefusedAtOpen("CodedSizeOneBytePastATwoMiBImage", k2M,
                      [] {
                          const uint32_t h = 0xFFFF8;
                          return ImageWith(testing::Layout(0x200000, h, 0x1C0000), h + 8, 0x200000 - h - 12 + 1);
                      },
                      kBlockSizesDamaged),
        RefusedAtOpen("BlockWithNoPicture", k1M,
                      [=] { return ImageOfPictures({WithoutEndCode(stills[0]), {}, {}}); }, kNotThreePictures),
        RefusedAtOpen("BlockWithTwoPictures", k1M, [=] { return ImageOfPictures({stills[0], stills[1], {}}); },
                      kNotThreePictures),
        RefusedAtOpen("BlockWithFourPictures", k1M,
                      [=] { return ImageOfPictures({stills[0], Twice(replacement), stills[2]}); }, kNotThreePictures),
        RefusedAtOpen("EndCodeWithoutASequenceHeaderBeforeIt", k1M,
                      [=] { return ImageOfPictures({stills[0], WithoutSequenceHeader(stills[1]), stills[2]}); },
                      kNotThreePictures),

        OpenedThenComposed("FileOneByteShortOfTwoMiB", k2M,
                           [] { return Cut(testing::MakeFixtureImage(kTwoMiB), 0x200000 - 1); },
                           {ErrorMessage("BIN 文件大小为 2097151 字节，与 2M (2097152 字节) 不符，无法合成!")}),
        // The header's D, not the decoder's count, says how much of the
        // block is meaningful: the open and the compose go through.
        OpenedThenComposed("StreamDecodingPastTheBlockBuffer", k1M, StreamDecodingPastTheBlockBuffer, {kDone}),
        OpenedThenComposed("ImageLengthReachingTheImageEnd", k1M,
                           [] { return FixtureWith(kImageLengthOffset, 0x100000 - kMainImageOffset); }, {kDone}),
        OpenedThenComposed("ImageLengthOneBytePastTheImageEnd", k1M,
                           [] { return FixtureWith(kImageLengthOffset, 0x100000 - kMainImageOffset + 1); },
                           {ErrorMessage(messages::kImageLengthPastImageEnd)}),
        // Erased flash right after a stream of three small stills: the last
        // data before the fill is the stream's own end, not a trailer. The
        // fixture stills make a longer stream, written before the trailer
        // search finds nothing above it, so the image must be put back.
        OpenedThenComposed("MainImageErasedAfterTheBlock", k1M,
                           [=] {
                               Bytes image = ImageOfPictures({replacement, replacement, replacement});
                               std::fill(image.begin() + kH + 12 + CodedSizeIn(image, kH), image.end(), 0xFF);
                               return image;
                           },
                           {ErrorMessage(messages::kTrailerNotFound)}),
        OpenedThenComposed("NoTrailerAboveABlockBelowTheMainImageOfATwoMiBImage", k2M,
                           [] {
                               Bytes image = testing::MakeFixtureImage(testing::Layout(0x200000, 0x30000, 0x1C0000));
                               std::fill(image.begin() + kMainImageOffset, image.end(), 0xFF);
                               return image;
                           },
                           {ErrorMessage(messages::kTrailerNotFound)}),
        OpenedThenComposed("BroadcastPictureIsAFolder", k1M, fixture,
                           {ErrorMessage(messages::kBroadcastFileCannotOpen)}, kFixtureStills,
                           PictureKind::BroadcastBackground),
        OpenedThenComposed("BootPictureIsAProgramStream", k1M, fixture,
                           {ErrorMessage(messages::kBootFileNoSequenceHeader)},
                           {"program_stream.mpg", "menu.mpg", "broadcast.mpg"}),
    };
}

class DamagedImageFile : public ::testing::TestWithParam<DamagedImageCase> {};

// Each file goes the editor's way: written to disk, read from its path in the
// chosen size, located and split, then composed with picture files.
TEST_P(DamagedImageFile, ShowsExactlyItsMessagesAndChangesNothingItRefuses) {
    const DamagedImageCase& c = GetParam();
    TestFolder folder;
    EditorState state;
    RecordingFrontEnd ui;
    // Repairers open one dump after another: the buffers still hold the last
    // good image, and nothing of it may pass for part of the damaged file.
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::FixtureImage())) << ui.Texts();
    ui.messages.clear();

    const Bytes file = c.file();
    const std::string binPath = folder.Write("damaged.bin", file);
    state.sizeChoice = c.size;
    ApplyProfile(state);
    ASSERT_EQ(ReadImage(state, binPath), ReadResult::Read);
    EXPECT_EQ(LocatePictureBlock(state, ui), c.openShows.empty());
    EXPECT_THAT(ui.messages, ElementsAreArray(c.openShows));
    EXPECT_THAT(ui.displays, IsEmpty());

    // The file's bytes, at most the chosen size, over the previous image.
    const uint32_t imageSize = ProfileFor(c.size).imageSize;
    Bytes opened(kImageCapacity, 0x00);
    std::copy(testing::FixtureImage().begin(), testing::FixtureImage().end(), opened.begin());
    std::copy_n(file.begin(), std::min<size_t>(file.size(), imageSize), opened.begin());
    EXPECT_TRUE(SameBytes(state.image.get(), opened));

    std::array<std::string, 3> paths;
    for (int k = 0; k < kPictureCount; ++k) paths[k] = testing::FixturePath(c.pictures[k]);
    if (c.folderInPlaceOf) {
        const int k = Index(*c.folderInPlaceOf);
        paths[k] = folder.Path(c.pictures[k]);
        std::filesystem::create_directory(paths[k]);
    }
    testing::ChoosePictures(state, paths[0], paths[1], paths[2]);
    const std::vector<std::string> filesBefore = folder.Names();
    ui.messages.clear();

    const bool composes = c.composeShows == std::vector<ShownMessage>{kDone};
    EXPECT_EQ(Compose(state, ui), composes);
    EXPECT_THAT(ui.messages, ElementsAreArray(c.composeShows));
    std::array<bool, 3> chosen = {true, true, true};
    if (c.folderInPlaceOf) {
        EXPECT_THAT(ui.displays, ElementsAre(DisplayChange{*c.folderInPlaceOf, ""}));
        chosen[Index(*c.folderInPlaceOf)] = false;
    } else {
        EXPECT_THAT(ui.displays, IsEmpty());
    }
    EXPECT_EQ(state.pictureChosen, chosen);

    // A refused compose leaves every byte of the image buffer; a compose that
    // goes through writes the fixture block and the checksums, and nothing
    // past the image size.
    Bytes composed = opened;
    if (composes) {
        const Bytes image =
            testing::ExpectedImageAfterCompose(Bytes(opened.begin(), opened.begin() + imageSize), imageSize, kH,
                                               testing::FixtureBlock());
        std::copy(image.begin(), image.end(), composed.begin());
    }
    EXPECT_TRUE(SameBytes(state.image.get(), composed));
    // Only a save writes to disk.
    EXPECT_EQ(folder.Names(), filesBefore);
    EXPECT_TRUE(SameBytes(testing::ReadFile(binPath), file));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedImageFile, ::testing::ValuesIn(DamagedImages()), testing::CaseName());

}  // namespace
}  // namespace tavix
