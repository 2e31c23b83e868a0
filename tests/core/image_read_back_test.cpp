// Saving an image: the written file is read back and opened again, and only
// an image that reopens as the one in memory takes the old file's place.
// The byte-for-byte read-back itself is tested with the file writing.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "core/editor_state.h"
#include "core/image_read_back.h"
#include "core/picture_block.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using testing::Bytes;
using testing::RecordingFrontEnd;
using testing::TestFolder;

constexpr uint32_t kTrailer = 0xE0000 - 4;  // where the fixture image keeps it

// Opens the fixture image and composes it with the replacement boot picture.
class ImageReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::OpenImage(state_, ui_, folder_, testing::FixtureImage())) << ui_.Texts();
    }

    void ComposeWithReplacement() {
        const std::array<Bytes, 3> pictures = testing::FixturePictures();
        PicturesInMemory inMemory;
        inMemory[0] = PictureBytes{replacement_.data(), replacement_.size()};
        for (int k = 1; k < kPictureCount; ++k) inMemory[k] = PictureBytes{pictures[k].data(), pictures[k].size()};
        state_.pictureChosen = {true, true, true};
        ASSERT_TRUE(Compose(state_, ui_, inMemory)) << ui_.Texts();
        ASSERT_TRUE(state_.imageComposed);
    }

    TestFolder folder_;
    EditorState state_;
    RecordingFrontEnd ui_;
    const Bytes replacement_ = testing::LoadFixture("replacement.mpg");
};

TEST_F(ImageReadBack, ComposedImageIsWrittenAndReopensAsItself) {
    ComposeWithReplacement();
    const std::string path = folder_.Path("新画面.bin");
    ASSERT_EQ(WriteImageFileChecked(path, state_), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(path), testing::ImageOf(state_));
    EXPECT_TRUE(ImageReopensAsItself(state_));
}

// Image bytes that are no longer what the state says of them, in any way an
// open would see: a save of them is refused and the old file stays.
struct ImageDifference {
    std::string name;
    uint32_t offset;
    uint8_t flip;  // XORed into the byte
};

void PrintTo(const ImageDifference& row, std::ostream* out) { *out << row.name; }

class ImageReadBackDifference : public ImageReadBack, public ::testing::WithParamInterface<ImageDifference> {};

TEST_P(ImageReadBackDifference, DoesNotReopenAsItself) {
    ComposeWithReplacement();
    state_.image[GetParam().offset] ^= GetParam().flip;
    EXPECT_FALSE(ImageReopensAsItself(state_));
    const std::string path = folder_.Write("新画面.bin", testing::FixtureImage());
    EXPECT_EQ(WriteImageFileChecked(path, state_), WriteResult::CheckFailed);
    EXPECT_EQ(testing::ReadFile(path), testing::FixtureImage());
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImageReadBackDifference,
    ::testing::Values(ImageDifference{"StreamByteChanged", 0x70000 + 12 + 1000, 0x10},
                      ImageDifference{"FirmwareByteChanged", 0xA1234, 0x01},
                      ImageDifference{"TrailerChanged", kTrailer, 0x01},
                      ImageDifference{"BlockHeaderGone", 0x70000, 0xFF}),
    testing::CaseName());

// What a fault in the encoder would leave: a stream that does not decode to
// the block in memory. The save is refused and the old file stays.
TEST_F(ImageReadBack, BlockInMemoryThatTheStreamDoesNotGiveIsRefused) {
    ComposeWithReplacement();
    state_.block[100] ^= 0x01;
    const std::string path = folder_.Write("新画面.bin", testing::FixtureImage());
    EXPECT_EQ(WriteImageFileChecked(path, state_), WriteResult::CheckFailed);
    EXPECT_EQ(testing::ReadFile(path), testing::FixtureImage());
    EXPECT_THAT(folder_.Names(), ElementsAre("opened.bin", "新画面.bin"));
}

// A composed image's checksums are the program's own: all three must hold.
// An image saved as it was opened keeps whatever it came with.
TEST_F(ImageReadBack, ChecksumsMustHoldOnlyAfterACompose) {
    Bytes damaged = testing::FixtureImage();
    damaged[kTrailer] ^= 0x01;
    ASSERT_TRUE(testing::OpenImage(state_, ui_, folder_, damaged)) << ui_.Texts();
    ASSERT_FALSE(state_.imageComposed);
    const std::string path = folder_.Path("copy.bin");
    EXPECT_EQ(WriteImageFileChecked(path, state_), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(path), damaged);

    state_.imageComposed = true;  // as if a compose had left the trailer wrong
    EXPECT_FALSE(ImageReopensAsItself(state_));
}

// No open finds the block of an image whose boot picture was left empty, yet
// the compose accepts it: such an image is saved on its bytes and checksums.
TEST_F(ImageReadBack, ImageWhoseBlockNoOpenFindsIsCheckedByItsBytesAndChecksums) {
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    PicturesInMemory inMemory;
    inMemory[0] = PictureBytes{pictures[0].data(), 0};
    for (int k = 1; k < kPictureCount; ++k) inMemory[k] = PictureBytes{pictures[k].data(), pictures[k].size()};
    state_.pictureChosen = {true, true, true};
    ASSERT_TRUE(Compose(state_, ui_, inMemory)) << ui_.Texts();
    const std::string path = folder_.Path("empty-boot.bin");
    EXPECT_EQ(WriteImageFileChecked(path, state_), WriteResult::Written);
    state_.image[0x70000 + 12 + 500] ^= 0x01;
    EXPECT_FALSE(ImageReopensAsItself(state_));
}

}  // namespace
}  // namespace tavix
