// Pictures converted together are fitted to the coded block: here with a
// stand-in converter whose stills are random bytes of exactly the size it is
// allowed, which LZSS cannot shrink, as it hardly shrinks MPEG data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/picture_block.h"
#include "media/block_fit.h"
#include "media/media_messages.h"
#include "tests/support/image_builder.h"

namespace tavix::media {
namespace {

using tavix::testing::Bytes;
namespace fs = std::filesystem;

// Below this many bytes the stand-in says the picture cannot be made to fit.
constexpr size_t kSmallestStill = 20000;

// Ignores the input and its limits. Below kSmallestStill it refuses with "too small". Otherwise it
// returns exactly target.byteLimit random bytes marked as reencoded, so the fitting code treats
// the result as a converted still it may ask for again at a smaller limit; a limit of 30000 gives
// a 30000-byte still.
ConvertOutcome RandomStill(const uint8_t*, size_t, const SlotTarget& target, const InputLimits&) {
    if (target.byteLimit < kSmallestStill) return {std::nullopt, "too small", {}};
    // Seeded by the limit, so the same limit always yields the same bytes and every run codes to
    // the same size.
    std::mt19937 random(static_cast<uint32_t>(target.byteLimit));
    ConvertedStill still;
    still.bytes.resize(target.byteLimit);
    for (uint8_t& byte : still.bytes) byte = static_cast<uint8_t>(random());
    still.reencoded = true;
    return {std::move(still), {}, {}};
}

// LocatePictureBlock needs a front end; this one discards everything.
class NoFrontEnd : public FrontEnd {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void SetPictureDisplay(PictureKind, const std::string&) override {}
};

class BlockFitTest : public ::testing::Test {
protected:
    // A 2 MiB image (the smaller coded-block limit) whose tail is random
    // bytes of the given size: the larger it is, the less room is left.
    void OpenTwoMiBImage(size_t randomTail) {
        // The fixed seed makes the tail the same on every run, and its random bytes barely
        // compress, so each byte of it takes room in the coded block.
        Bytes tail(randomTail);
        std::mt19937 random(5);
        for (uint8_t& byte : tail) byte = static_cast<uint8_t>(random());
        const Bytes block = tavix::testing::MakeDecodedBlock(tavix::testing::FixturePictures(), tail);
        const Bytes image = tavix::testing::MakeImage({0x200000, 0x70000, 0xE0000, std::nullopt, 1}, block);
        const std::string path = File("image.bin", image);
        // The size choice and profile are set before ReadImage so that codedBlockLimit is the 2
        // MiB profile's.
        state_.sizeChoice = FlashSize::TwoMiB;
        ApplyProfile(state_);
        ASSERT_EQ(ReadImage(state_, path), ReadResult::Read);
        NoFrontEnd frontEnd;
        ASSERT_TRUE(LocatePictureBlock(state_, frontEnd));
    }

    // Files go under a folder named with the process id, so concurrent test runs do not overwrite
    // each other's files.
    std::string File(const std::string& name, const Bytes& bytes) {
        const fs::path path = folder_ / name;
        tavix::testing::WriteFile(path.string(), bytes);
        return path.string();
    }

    // A chosen picture file made into its still by the stand-in, at its slot's size.
    BlockChoice Converted(PictureKind kind, const std::string& name) {
        const std::string path = File(name, Bytes{'P', 'N', 'G'});
        SlotPictureOutcome made = PrepareSlotPicture(state_, kind, path, RandomStill);
        EXPECT_TRUE(made.picture) << made.problem;
        return {path, std::move(*made.picture), {}};
    }

    // A chosen file that already is the slot's still: used as it is.
    BlockChoice Kept(PictureKind kind, const std::string& fixture) {
        const std::string path = tavix::testing::FixturePath(fixture);
        SlotPictureOutcome made = PrepareSlotPicture(state_, kind, path, RandomStill);
        // A fixture that already is the slot's still must come back not reencoded, which is what
        // makes the fitting code leave it alone.
        EXPECT_TRUE(made.picture && !made.picture->reencoded) << made.problem;
        return {path, std::move(*made.picture), {}};
    }

    uint32_t Limit() const { return state_.profile.codedBlockLimit; }

    fs::path folder_ = fs::temp_directory_path() / ("tavix-block-fit-" + std::to_string(::getpid()));
    EditorState state_;

    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }
};

// With a 50 KiB tail one kept and two converted stills overflow the block. Fitting must bring it
// just under the limit, leave the kept still unchanged, and shrink both converted stills by the
// same share.
TEST_F(BlockFitTest, ConvertedStillsShrinkByTheSameShareAndStillsKeptAsTheyAreStayUntouched) {
    OpenTwoMiBImage(50 * 1024);
    BlockChoices choices;
    choices[0] = Kept(PictureKind::BootPicture, "boot.mpg");
    choices[1] = Converted(PictureKind::MenuBackground, "menu.png");
    choices[2] = Converted(PictureKind::BroadcastBackground, "broadcast.png");
    const Bytes keptBefore = choices[0]->picture.bytes;
    const size_t menuBefore = choices[1]->picture.bytes.size();
    const size_t broadcastBefore = choices[2]->picture.bytes.size();
    // value_or(0) turns a size that could not be computed into a failure of this precondition
    // rather than a pass.
    ASSERT_GE(CodedBlockSize(state_, BlockPictures(state_, choices)).value_or(0), Limit())
        << "the test needs a block over the limit";

    const BlockFit fit = FitChoicesToBlock(state_, choices, RandomStill);

    EXPECT_EQ(fit.problem, "");
    ASSERT_TRUE(fit.codedSize);
    EXPECT_LT(*fit.codedSize, Limit());
    // Not much room is given away: within 2 % of the limit.
    EXPECT_GT(*fit.codedSize, Limit() * 0.98);
    EXPECT_EQ(choices[0]->picture.bytes, keptBefore);
    // The share removed is 1 − after/before: a still going from 100000 to 90000 bytes gives 0.1.
    const double menuShare = 1.0 - static_cast<double>(choices[1]->picture.bytes.size()) / static_cast<double>(menuBefore);
    const double broadcastShare = 1.0 - static_cast<double>(choices[2]->picture.bytes.size()) / static_cast<double>(broadcastBefore);
    EXPECT_GT(menuShare, 0.0);
    EXPECT_NEAR(menuShare, broadcastShare, 0.001);
}

// A 1 KiB tail leaves room, so the converted still is not asked for again.
TEST_F(BlockFitTest, ABlockThatFitsIsLeftAsItIs) {
    OpenTwoMiBImage(1024);
    BlockChoices choices;
    choices[1] = Converted(PictureKind::MenuBackground, "menu.png");
    const Bytes before = choices[1]->picture.bytes;
    const BlockFit fit = FitChoicesToBlock(state_, choices, RandomStill);
    EXPECT_EQ(fit.problem, "");
    ASSERT_TRUE(fit.codedSize);
    EXPECT_LT(*fit.codedSize, Limit());
    EXPECT_EQ(choices[1]->picture.bytes, before);
}

// With only a kept still nothing can shrink. Fitting reports no problem and returns a size still
// at or over the limit, leaving the excess for Compose to report.
TEST_F(BlockFitTest, OnlyStillsKeptAsTheyAreLeaveTheExcessForComposeToName) {
    OpenTwoMiBImage(100 * 1024);
    BlockChoices choices;
    choices[0] = Kept(PictureKind::BootPicture, "boot.mpg");
    const BlockFit fit = FitChoicesToBlock(state_, choices, RandomStill);
    EXPECT_EQ(fit.problem, "");
    ASSERT_TRUE(fit.codedSize);
    EXPECT_GE(*fit.codedSize, Limit());
}

TEST_F(BlockFitTest, NoRoomNamesTheLargestFileKeptAsItIsOrAsksForSimplerPictures) {
    OpenTwoMiBImage(100 * 1024);
    BlockChoices choices;
    choices[0] = Kept(PictureKind::BootPicture, "boot.mpg");
    choices[1] = Kept(PictureKind::MenuBackground, "menu.mpg");
    choices[2] = Converted(PictureKind::BroadcastBackground, "broadcast.png");
    // On equal sizes choices[1]'s path is expected.
    const std::string largest = choices[0]->picture.bytes.size() > choices[1]->picture.bytes.size()
                                    ? choices[0]->path : choices[1]->path;
    BlockFit fit = FitChoicesToBlock(state_, choices, RandomStill);
    ASSERT_TRUE(fit.codedSize);
    EXPECT_NE(fit.problem.find(largest), std::string::npos) << fit.problem;
    // The problem names the kept file, and the message must not contain "MPG".
    EXPECT_EQ(fit.problem.find("MPG"), std::string::npos) << fit.problem;

    BlockChoices converted;
    converted[2] = Converted(PictureKind::BroadcastBackground, "broadcast.png");
    fit = FitChoicesToBlock(state_, converted, RandomStill);
    ASSERT_TRUE(fit.codedSize);
    // The fit needs a coded size strictly below the limit, so one byte is added: a size of limit +
    // 499 gives an excess of 500.
    const uint32_t excess = *fit.codedSize - Limit() + 1;
    EXPECT_EQ(fit.problem, messages::BlockFullOfConvertedPictures(excess));
}

}  // namespace
}  // namespace tavix::media
