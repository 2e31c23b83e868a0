/*
 * Opens the committed demo image as the editor would with the "1M" size choice, then checks it
 * from five sides: its length, the three stills its picture block decodes to, its checksums, a
 * compose from its own stills that must leave every byte alone, and equality with what the image
 * builder makes today. SetUp must set the size choice and apply the profile before reading,
 * because the profile's image size bounds the bytes that are compared. Tests that look at pictures
 * first call LocatePictureBlock, which fills state.pictures, and RecordingFrontEnd keeps every
 * message so a test can require silence or exactly one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksums.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

using testing::Bytes;

// What a new user opens first: the committed image in examples/.
const std::string kDemoImage = TAVIX_DEMO_IMAGE;

// One shown message, stored so a test can compare its text with a catalogue entry.
struct Message {
    std::string text;
    std::string caption;
};

// Keeps each ShowMessage call in order; picture display updates are dropped because the tests read
// state directly.
class RecordingFrontEnd : public FrontEnd {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
        messages.push_back({text, caption});
    }
    void SetPictureDisplay(PictureKind, const std::string&) override {}

    std::vector<Message> messages;
};

// Opens the demo image as the editor does with the size choice "1M".
class DemoImage : public ::testing::Test {
protected:
    // An ASSERT failing here stops the test before its body, so no test runs on a half-read image.
    void SetUp() override {
        state.sizeChoice = FlashSize::OneMiB;
        ApplyProfile(state);
        ASSERT_EQ(ReadImage(state, kDemoImage), ReadResult::Read);
    }

    // A copy of exactly profile.imageSize bytes, taken before and after Compose so the two can be
    // compared.
    Bytes ImageBytes() const { return Bytes(state.image.get(), state.image.get() + state.profile.imageSize); }

    EditorState state;
    RecordingFrontEnd frontEnd;
};

TEST_F(DemoImage, IsOneWholeImageOfOneMebibyte) {
    // Neither short nor padded: the read filled the 1M image and the file had nothing more.
    EXPECT_EQ(state.imageBytesRead, kImageSize1M);
    EXPECT_FALSE(state.imageFileLonger);
}

TEST_F(DemoImage, OpensToTheThreeFixtureStillsByteForByte) {
    ASSERT_TRUE(LocatePictureBlock(state, frontEnd));
    // An empty list means locating the block raised no warning at all.
    EXPECT_TRUE(frontEnd.messages.empty());
    const std::array<Bytes, 3> fixtures = testing::FixturePictures();
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        SCOPED_TRACE(k);
        // Pictures are indexed by Index(kind), and each one's length comes from PictureSize for
        // that kind.
        const uint8_t* picture = state.pictures[k].get();
        EXPECT_EQ(Bytes(picture, picture + PictureSize(state, kind)), fixtures[k]);
    }
}

TEST_F(DemoImage, CarriesThreeMatchingChecksums) {
    const testing::ImageLayout layout;
    // Every checksum must be present, and the stored value must equal the one computed over the
    // image.
    const auto statuses = InspectChecksums(state);
    for (const ChecksumStatus& status : statuses) {
        SCOPED_TRACE(static_cast<int>(status.kind));
        EXPECT_TRUE(status.present);
        EXPECT_EQ(status.stored, status.computed);
    }
    // The trailer found is the one the builder wrote, at the main image's end.
    EXPECT_EQ(statuses[0].offset, layout.mainImageEnd - 4);
}

TEST_F(DemoImage, ComposedFromItsOwnPicturesStaysTheSameImage) {
    ASSERT_TRUE(LocatePictureBlock(state, frontEnd));
    const Bytes opened = ImageBytes();
    const char* names[kPictureCount] = {"boot.mpg", "menu.mpg", "broadcast.mpg"};
    // All three slots are pointed at the fixture files and marked chosen, so Compose replaces
    // every picture with the bytes it already holds.
    for (int k = 0; k < kPictureCount; ++k) {
        state.picturePaths[k] = testing::FixturePath(names[k]);
        state.pictureChosen[k] = true;
    }
    ASSERT_TRUE(Compose(state, frontEnd));
    // Exactly one message, the completion notice; any warning during Compose would make a second.
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, messages::kComposeDone);
    // Compose has to reproduce the opened image byte for byte, block coding and checksums
    // included.
    EXPECT_EQ(ImageBytes(), opened);
}

// A plain test that reads the file's bytes rather than opening it through the editor.
TEST(DemoImageFile, IsWhatTheImageBuilderMakesFromTheFixtures) {
    // Keeps the committed file and tools/make_demo_image.cpp from drifting apart.
    EXPECT_EQ(testing::ReadFile(kDemoImage), testing::MakeFixtureImage());
}

}  // namespace
}  // namespace tavix
