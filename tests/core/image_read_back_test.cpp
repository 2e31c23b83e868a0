// Saving an image: the written file is read back and opened again, and only
// an image that reopens as the one in memory takes the old file's place.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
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
    EXPECT_TRUE(ReopensAsImageOf(path, state_));
}

// A file that is not the image in memory, in any way an open would see.
struct FileDifference {
    std::string name;
    std::function<void(Bytes&)> change;
};

void PrintTo(const FileDifference& row, std::ostream* out) { *out << row.name; }

class ImageReadBackDifference : public ImageReadBack, public ::testing::WithParamInterface<FileDifference> {};

TEST_P(ImageReadBackDifference, IsNotTheImage) {
    ComposeWithReplacement();
    Bytes file = testing::ImageOf(state_);
    GetParam().change(file);
    EXPECT_FALSE(ReopensAsImageOf(folder_.Write("other.bin", file), state_));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageReadBackDifference,
    ::testing::Values(FileDifference{"StreamByteChanged", [](Bytes& b) { b[0x70000 + 12 + 1000] ^= 0x10; }},
                      FileDifference{"FirmwareByteChanged", [](Bytes& b) { b[0xA1234] ^= 0x01; }},
                      FileDifference{"TrailerChanged", [](Bytes& b) { b[kTrailer] ^= 0x01; }},
                      FileDifference{"OneByteShort", [](Bytes& b) { b.pop_back(); }},
                      FileDifference{"OneByteLonger", [](Bytes& b) { b.push_back(0xFF); }},
                      FileDifference{"BlockHeaderGone", [](Bytes& b) { b[0x70000] = 0x00; }}),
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
    EXPECT_FALSE(ReopensAsImageOf(path, state_));
}

// No open finds the block of an image whose boot picture was left empty, yet
// the compose accepts it: such an image is saved on its bytes alone.
TEST_F(ImageReadBack, ImageWhoseBlockNoOpenFindsIsCheckedByItsBytes) {
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    PicturesInMemory inMemory;
    inMemory[0] = PictureBytes{pictures[0].data(), 0};
    for (int k = 1; k < kPictureCount; ++k) inMemory[k] = PictureBytes{pictures[k].data(), pictures[k].size()};
    state_.pictureChosen = {true, true, true};
    ASSERT_TRUE(Compose(state_, ui_, inMemory)) << ui_.Texts();
    const std::string path = folder_.Path("empty-boot.bin");
    EXPECT_EQ(WriteImageFileChecked(path, state_), WriteResult::Written);
    Bytes changed = testing::ImageOf(state_);
    changed[0x70000 + 12 + 500] ^= 0x01;
    EXPECT_FALSE(ReopensAsImageOf(folder_.Write("changed.bin", changed), state_));
}

}  // namespace
}  // namespace tavix
