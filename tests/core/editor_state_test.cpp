/*
 * Tests EditorState's starting values, how ApplyProfile turns the size choice into an image size
 * and a coded-block limit, how ReadImage fills the image buffer from a file, and the big-endian
 * and picture-range helpers. Each test builds its own EditorState. Read tests call ApplyProfile
 * first, because the profile's imageSize caps how much is read. They then fill the image buffer
 * with 0xAB, so any byte the read changed past the file's length would show. Files are written
 * into a TestFolder and read back by path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"

namespace tavix {
namespace {

using testing::Bytes;
using testing::SameBytes;
using testing::TestFolder;

// True when each of the size bytes equals value; a size of 0 gives true, as all_of does on an
// empty range.
bool AllBytesAre(const uint8_t* bytes, size_t size, uint8_t value) {
    return std::all_of(bytes, bytes + size, [value](uint8_t byte) { return byte == value; });
}

// The i / 251 term shifts the i * 13 pattern so it does not repeat every 256 bytes: byte 0 is 0,
// but byte 256 is (3328 + 1) mod 256 = 1.
Bytes Counting(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 251);
    return bytes;
}

// A fresh state has the 1 MiB choice but no applied profile, so both profile numbers stay 0 until
// ApplyProfile runs; both buffers are zeroed and no picture is chosen.
TEST(EditorState, StartsEmptyWithTheOneMiBChoiceAndNoProfile) {
    EditorState state;
    EXPECT_EQ(state.sizeChoice, FlashSize::OneMiB);
    EXPECT_EQ(state.profile.imageSize, 0u);
    EXPECT_EQ(state.profile.codedBlockLimit, 0u);
    EXPECT_TRUE(AllBytesAre(state.image.get(), kImageCapacity, 0));
    EXPECT_TRUE(AllBytesAre(state.block.get(), kBlockCapacity, 0));
    EXPECT_EQ(state.H, 0u);
    EXPECT_EQ(state.D, 0u);
    EXPECT_EQ(state.K, 0u);
    EXPECT_FALSE(state.blockMatchesImage);
    for (int k = 0; k < kPictureCount; ++k) {
        EXPECT_TRUE(state.picturePaths[k].empty());
        EXPECT_FALSE(state.pictureChosen[k]);
    }
}

// One row of the size table: the flash size and the two profile numbers ApplyProfile must give for
// it.
struct ProfileCase {
    FlashSize size;
    uint32_t imageSize;
    uint32_t codedBlockLimit;
};

class EditorStateProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(EditorStateProfile, ApplyingTheSizeChoiceSetsImageSizeAndCodedBlockLimit) {
    EditorState state;
    state.sizeChoice = GetParam().size;
    ApplyProfile(state);
    EXPECT_EQ(state.profile.imageSize, GetParam().imageSize);
    EXPECT_EQ(state.profile.codedBlockLimit, GetParam().codedBlockLimit);
}

// The 2 MiB chip leaves less room for the pictures than the 1 MiB one.
INSTANTIATE_TEST_SUITE_P(Sizes, EditorStateProfile,
                         ::testing::Values(ProfileCase{FlashSize::OneMiB, 0x100000, 0x2D000},
                                           ProfileCase{FlashSize::TwoMiB, 0x200000, 0x2A000}));

// The profile is a snapshot: setting sizeChoice alone leaves imageSize at the 1 MiB value of the
// first apply until ApplyProfile runs again.
TEST(EditorState, ChangingTheSizeChoiceTakesEffectOnlyAtTheNextApply) {
    EditorState state;
    ApplyProfile(state);
    state.sizeChoice = FlashSize::TwoMiB;
    EXPECT_EQ(state.profile.imageSize, 0x100000u);
    ApplyProfile(state);
    EXPECT_EQ(state.profile.imageSize, 0x200000u);
}

// A 1000-byte file overwrites only the first 1000 bytes; the 0xAB fill past them proves the rest
// is neither cleared nor padded, and imageFileLonger stays false since the file ended inside the
// image size.
TEST(EditorState, ShortFileFillsOnlyTheStartOfTheImage) {
    TestFolder folder;
    const Bytes file = Counting(1000);
    EditorState state;
    ApplyProfile(state);
    std::memset(state.image.get(), 0xAB, kImageCapacity);

    ASSERT_EQ(ReadImage(state, folder.Write("short.bin", file)), ReadResult::Read);
    EXPECT_TRUE(SameBytes(state.image.get(), file));
    EXPECT_TRUE(AllBytesAre(state.image.get() + 1000, kImageCapacity - 1000, 0xAB));
    EXPECT_EQ(state.imageBytesRead, 1000u);
    EXPECT_FALSE(state.imageFileLonger);
}

// An empty file still counts as Read, with zero bytes taken and the buffer left as it was.
TEST(EditorState, EmptyFileReadsNothing) {
    TestFolder folder;
    EditorState state;
    ApplyProfile(state);
    std::memset(state.image.get(), 0xAB, kImageCapacity);
    ASSERT_EQ(ReadImage(state, folder.Write("empty.bin", {})), ReadResult::Read);
    EXPECT_EQ(state.imageBytesRead, 0u);
    EXPECT_FALSE(state.imageFileLonger);
    EXPECT_TRUE(AllBytesAre(state.image.get(), kImageCapacity, 0xAB));
}

// expectedRead is the file size capped at the profile's imageSize; expectedLonger says whether the
// file held bytes past that cap.
struct ReadCase {
    std::string name;
    FlashSize size;
    size_t fileSize;
    uint32_t expectedRead;
    bool expectedLonger;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class EditorStateRead : public ::testing::TestWithParam<ReadCase> {};

// Read through the second buffer or straight into the image, the image and
// what the open learnt of the file are the same.
TEST_P(EditorStateRead, ReadsAtMostTheImageSizeAndTellsWhetherTheFileHeldMore) {
    const ReadCase& c = GetParam();
    TestFolder folder;
    const Bytes file = Counting(c.fileSize);
    const std::string path = folder.Write("image.bin", file);
    // Both read modes must agree. For example, a 0x100001-byte file read as 1 MiB takes 0x100000
    // bytes and sets imageFileLonger.
    for (ImageReadMode mode : {ImageReadMode::KeepImageOnFailure, ImageReadMode::StraightIntoImage}) {
        SCOPED_TRACE(mode == ImageReadMode::StraightIntoImage ? "straight into the image" : "through the second buffer");
        EditorState state;
        state.sizeChoice = c.size;
        ApplyProfile(state);
        std::memset(state.image.get(), 0xAB, kImageCapacity);

        ASSERT_EQ(ReadImage(state, path, mode), ReadResult::Read);
        EXPECT_EQ(state.imageBytesRead, c.expectedRead);
        EXPECT_EQ(state.imageFileLonger, c.expectedLonger);
        EXPECT_TRUE(SameBytes(state.image.get(), Bytes(file.begin(), file.begin() + c.expectedRead)));
        EXPECT_TRUE(AllBytesAre(state.image.get() + c.expectedRead, kImageCapacity - c.expectedRead, 0xAB));
    }
}

// A file exactly the image size is not longer, while one byte more is. A 1 MiB file read as 2 MiB
// takes all 0x100000 bytes and leaves the rest of the buffer untouched.
INSTANTIATE_TEST_SUITE_P(
    Files, EditorStateRead,
    ::testing::Values(ReadCase{"OneMiBFileAsOneMiB", FlashSize::OneMiB, 0x100000, 0x100000, false},
                      ReadCase{"OneByteLongerAsOneMiB", FlashSize::OneMiB, 0x100001, 0x100000, true},
                      ReadCase{"TwoMiBFileAsOneMiB", FlashSize::OneMiB, 0x200000, 0x100000, true},
                      ReadCase{"OneMiBFileAsTwoMiB", FlashSize::TwoMiB, 0x100000, 0x100000, false},
                      ReadCase{"TwoMiBFileAsTwoMiB", FlashSize::TwoMiB, 0x200000, 0x200000, false},
                      ReadCase{"OneByteLongerAsTwoMiB", FlashSize::TwoMiB, 0x200001, 0x200000, true}),
    testing::CaseName());

// A missing path and a folder both give CannotOpen, and neither changes the image buffer.
TEST(EditorState, FileThatCannotBeOpenedLeavesTheImageAlone) {
    TestFolder folder;
    EditorState state;
    ApplyProfile(state);
    std::memset(state.image.get(), 0xAB, kImageCapacity);
    EXPECT_EQ(ReadImage(state, folder.Path("missing.bin")), ReadResult::CannotOpen);
    EXPECT_EQ(ReadImage(state, folder.Root().string()), ReadResult::CannotOpen);  // a folder
    EXPECT_TRUE(AllBytesAre(state.image.get(), kImageCapacity, 0xAB));
}

// A good open sets blockMatchesImage; any later successful read must clear it, before any block is
// located in the new bytes.
TEST(EditorState, ReadingAnImageForgetsThatTheBlockMatchedTheOldOne) {
    TestFolder folder;
    EditorState state;
    testing::RecordingFrontEnd ui;
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::FixtureImage())) << ui.Texts();
    ASSERT_TRUE(state.blockMatchesImage);
    ASSERT_EQ(ReadImage(state, folder.Write("other.bin", Counting(5000))), ReadResult::Read);
    EXPECT_FALSE(state.blockMatchesImage);
}

// The path reaches ReadImage as a UTF-8 std::string holding Chinese characters and a space.
TEST(EditorState, ReadsPathsGivenAsUtf8) {
    TestFolder folder;
    const Bytes file = Counting(300);
    EditorState state;
    ApplyProfile(state);
    ASSERT_EQ(ReadImage(state, folder.Write("机顶盒 画面.bin", file)), ReadResult::Read);
    EXPECT_EQ(state.imageBytesRead, 300u);
    EXPECT_TRUE(SameBytes(state.image.get(), file));
}

// WriteBigEndian32 writes exactly four bytes, so the fifth keeps 0xEE. The stored bytes have high
// bits set, so a sign-extending read would give a different value.
TEST(EditorState, BigEndianNumbersPutTheMostSignificantByteFirst) {
    uint8_t bytes[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    WriteBigEndian32(bytes, 0x12345678);
    EXPECT_EQ(Bytes(bytes, bytes + 5), Bytes({0x12, 0x34, 0x56, 0x78, 0xEE}));
    const uint8_t stored[4] = {0xFF, 0x00, 0x80, 0x01};
    EXPECT_EQ(ReadBigEndian32(stored), 0xFF008001u);
}

// PictureSize is the range's end minus its start: 83297 - 44878 = 38419. A range never set gives
// 0.
TEST(EditorState, PictureSizeIsTheLengthOfItsRange) {
    EditorState state;
    state.ranges[Index(PictureKind::MenuBackground)] = {44878, 44878 + 38419};
    EXPECT_EQ(PictureSize(state, PictureKind::MenuBackground), 38419u);
    EXPECT_EQ(PictureSize(state, PictureKind::BootPicture), 0u);
    EXPECT_EQ(Index(PictureKind::BootPicture), 0);
    EXPECT_EQ(Index(PictureKind::BroadcastBackground), 2);
}

}  // namespace
}  // namespace tavix
