#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "core/messages.h"
#include "core/picture_block.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Bytes;
using testing::DisplayChange;
using testing::ErrorMessage;
using testing::RecordingFrontEnd;
using testing::SameBytes;
using testing::ShownMessage;
using testing::TestFolder;

constexpr uint32_t kSlotStarts[kPictureCount] = {0, 44878, 89610};
constexpr uint32_t kLargestFiles[kPictureCount] = {44877, 44732, 44698};
constexpr uint32_t kNextSlotStarts[kPictureCount] = {44878, 89610, 134308};
const char* const kFileNames[kPictureCount] = {"boot.mpg", "menu.mpg", "broadcast.mpg"};

const char* const kCannotOpen[kPictureCount] = {messages::kBootFileCannotOpen, messages::kMenuFileCannotOpen,
                                                messages::kBroadcastFileCannotOpen};
const char* const kTooLarge[kPictureCount] = {messages::kBootFileTooLarge, messages::kMenuFileTooLarge,
                                              messages::kBroadcastFileTooLarge};

const ShownMessage kDone = {messages::kComposeDone, messages::kSuccessCaption, MessageIcon::None};

Bytes Replacement() { return testing::LoadFixture("replacement.mpg"); }

std::string PictureName(int k) {
    static const char* const kNames[kPictureCount] = {"Boot", "Menu", "Broadcast"};
    return kNames[k];
}

std::string OverLimit(uint32_t bytes) { return FillIn(messages::kBytesOverLimit, {std::to_string(bytes)}); }

class Composer : public ::testing::Test {
protected:
    // Opens an image through its file, as the open command does, and forgets
    // the open's messages.
    void Open(const Bytes& image, FlashSize size = FlashSize::OneMiB) {
        opened_ = image;
        ASSERT_TRUE(testing::OpenImage(state_, ui_, folder_, image, size)) << ui_.Texts();
        ui_.messages.clear();
        ui_.displays.clear();
    }

    // Writes the three picture files into the folder and chooses them.
    void Choose(const std::array<Bytes, 3>& pictures) {
        std::array<std::string, 3> paths;
        for (int k = 0; k < kPictureCount; ++k) {
            paths[k] = folder_.Write("chosen_" + std::string(kFileNames[k]), pictures[k]);
        }
        testing::ChoosePictures(state_, paths[0], paths[1], paths[2]);
    }

    void ExpectImageAsOpened() const { EXPECT_TRUE(SameBytes(state_.image.get(), opened_)); }

    // A refused compose shows exactly one error and leaves the image alone,
    // and the block with it: a save's read-back check and an export of the
    // block then speak of the image, not of the block that was refused.
    void ExpectRefused(const std::string& message) {
        const uint32_t decoded = state_.D;
        const uint32_t coded = state_.K;
        const Bytes block(state_.block.get(), state_.block.get() + decoded);
        EXPECT_FALSE(Compose(state_, ui_));
        EXPECT_THAT(ui_.messages, ElementsAre(ErrorMessage(message)));
        ExpectImageAsOpened();
        EXPECT_EQ(state_.D, decoded);
        EXPECT_EQ(state_.K, coded);
        EXPECT_TRUE(SameBytes(state_.block.get(), block));
    }

    // Opens the composed image in an editor of its own.
    void ExpectReopensWith(const std::array<Bytes, 3>& pictures, FlashSize size = FlashSize::OneMiB) {
        EditorState reopened;
        RecordingFrontEnd ui;
        ASSERT_TRUE(testing::OpenImage(reopened, ui, folder_, testing::ImageOf(state_), size)) << ui.Texts();
        for (int k = 0; k < kPictureCount; ++k) {
            EXPECT_EQ(PictureSize(reopened, kAllPictures[k]), pictures[k].size()) << "picture " << k;
            EXPECT_TRUE(SameBytes(reopened.pictures[k].get(), pictures[k])) << "picture " << k;
        }
        EXPECT_EQ(reopened.tailLength, state_.tailLength);
        EXPECT_TRUE(SameBytes(reopened.tail.get(), Bytes(state_.tail.get(), state_.tail.get() + state_.tailLength)));
    }

    TestFolder folder_;
    EditorState state_;
    RecordingFrontEnd ui_;
    Bytes opened_;
};

TEST_F(Composer, RecomposingTheOpenedPicturesReproducesTheImageByteForByte) {
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    // Whatever an earlier operation left in the block buffer plays no part.
    std::memset(state_.block.get(), 0x5A, kBlockCapacity);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    EXPECT_THAT(ui_.displays, IsEmpty());
    ExpectImageAsOpened();
    EXPECT_EQ(state_.D, testing::FixtureBlock().size());
    EXPECT_EQ(state_.K, testing::ReferenceEncode(testing::FixtureBlock()).size());
    EXPECT_TRUE(SameBytes(state_.block.get(), testing::FixtureBlock()));
    EXPECT_EQ(state_.pictureChosen, (std::array<bool, 3>{true, true, true}));
}

TEST_F(Composer, RecomposingATwoMiBImageReproducesItByteForByte) {
    Open(testing::MakeFixtureImage(testing::Layout(0x200000, 0xF0000, 0x1C0000)), FlashSize::TwoMiB);
    testing::ChooseFixturePictures(state_);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    ExpectImageAsOpened();
}

struct Exchange {
    std::string name;
    std::function<std::array<Bytes, 3>()> inImage;
    std::function<std::array<Bytes, 3>()> composed;
};

void PrintTo(const Exchange& exchange, std::ostream* out) { *out << exchange.name; }

std::array<Bytes, 3> WithReplacement(int k) {
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[k] = Replacement();
    return pictures;
}

class ComposerExchange : public Composer, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ComposerExchange, WritesTheNewBlockAndChecksumsAndReopensWithTheNewPictures) {
    const std::array<Bytes, 3> before = GetParam().inImage();
    const std::array<Bytes, 3> after = GetParam().composed();
    const Bytes tail = testing::MakeBlockTail(20000, 3);
    Open(testing::MakeImage({}, testing::MakeDecodedBlock(before, tail)));
    Choose(after);

    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    const Bytes newBlock = testing::MakeDecodedBlock(after, tail);
    EXPECT_TRUE(SameBytes(testing::ImageOf(state_),
                          testing::ExpectedImageAfterCompose(opened_, 0x100000, 0x70000, newBlock)));
    EXPECT_EQ(state_.D, newBlock.size());
    ExpectReopensWith(after);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ComposerExchange,
    ::testing::Values(Exchange{"SmallerBootPicture", testing::FixturePictures, [] { return WithReplacement(0); }},
                      Exchange{"SmallerMenuBackground", testing::FixturePictures, [] { return WithReplacement(1); }},
                      Exchange{"SmallerBroadcastBackground", testing::FixturePictures,
                               [] { return WithReplacement(2); }},
                      Exchange{"LargerPicturesInAnImageWithSmallOnes",
                               [] { return std::array<Bytes, 3>{Replacement(), Replacement(), Replacement()}; },
                               testing::FixturePictures}),
    testing::CaseName());

TEST_F(Composer, ComposingTwiceWritesTheSameBytes) {
    Open(testing::FixtureImage());
    Choose(WithReplacement(0));
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    const Bytes first = testing::ImageOf(state_);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_TRUE(SameBytes(testing::ImageOf(state_), first));
    EXPECT_THAT(ui_.messages, ElementsAre(kDone, kDone));
}

TEST_F(Composer, ThreeFilesFillingTheirSlotsTogetherAreAccepted) {
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures;
    for (int k = 0; k < kPictureCount; ++k) pictures[k] = testing::PadPicture(Replacement(), kLargestFiles[k]);
    Choose(pictures);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    ExpectReopensWith(pictures);
}

// One test per picture: 0 boot picture, 1 menu background, 2 broadcast background.
class ComposerPicture : public Composer, public ::testing::WithParamInterface<int> {};

std::string PictureParamName(const ::testing::TestParamInfo<int>& picture) { return PictureName(picture.param); }

TEST_P(ComposerPicture, FileFillingItsSlotExactlyIsAccepted) {
    const int k = GetParam();
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[k] = testing::PadPicture(Replacement(), kLargestFiles[k]);
    Choose(pictures);

    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    EXPECT_TRUE(SameBytes(state_.block.get(), testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45 * 1024))));
    ExpectReopensWith(pictures);
}

TEST_P(ComposerPicture, FileOneByteLargerThanItsSlotIsRefused) {
    const int k = GetParam();
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[k] = testing::PadPicture(Replacement(), kLargestFiles[k] + 1);
    Choose(pictures);

    ExpectRefused(kTooLarge[k]);
    EXPECT_THAT(ui_.displays, IsEmpty());
    EXPECT_EQ(state_.pictureChosen, (std::array<bool, 3>{true, true, true}));
}

TEST_P(ComposerPicture, EmptyFileLeavesItsWholeSlotErased) {
    const int k = GetParam();
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[k].clear();
    Choose(pictures);

    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    EXPECT_TRUE(SameBytes(state_.block.get(), testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45 * 1024))));
    const uint8_t* slot = state_.block.get() + kSlotStarts[k];
    EXPECT_TRUE(std::all_of(slot, slot + (kNextSlotStarts[k] - kSlotStarts[k]), [](uint8_t b) { return b == 0xFF; }));
}

TEST_P(ComposerPicture, FileThatCannotBeOpenedClearsItsDisplayAndChoiceAndStops) {
    const int k = GetParam();
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    // This and every later file is missing; only the first is reported.
    for (int later = k; later < kPictureCount; ++later) state_.picturePaths[later] = folder_.Path("missing.mpg");

    ExpectRefused(kCannotOpen[k]);
    EXPECT_THAT(ui_.displays, ElementsAre(DisplayChange{kAllPictures[k], ""}));
    for (int other = 0; other < kPictureCount; ++other) {
        EXPECT_EQ(state_.pictureChosen[other], other != k) << "picture " << other;
    }
}

TEST_P(ComposerPicture, FolderInPlaceOfAFileCannotBeOpened) {
    const int k = GetParam();
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    state_.picturePaths[k] = folder_.Root().string();
    ExpectRefused(kCannotOpen[k]);
    EXPECT_FALSE(state_.pictureChosen[k]);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ComposerPicture, ::testing::Values(0, 1, 2), PictureParamName);

struct BadPicture {
    std::string name;
    int picture;
    std::function<Bytes()> make;
    const char* message;
};

void PrintTo(const BadPicture& bad, std::ostream* out) { *out << bad.name; }

Bytes WithoutLastFourBytes(Bytes bytes) {
    bytes.erase(bytes.end() - 4, bytes.end());
    return bytes;
}

Bytes WithSecondEndCode(Bytes bytes) {
    bytes.insert(bytes.end(), {0x00, 0x00, 0x01, 0xB7});
    return bytes;
}

// The still's first sixteen bytes, a sequence header, once more before its end code.
Bytes WithSecondSequenceHeader(Bytes bytes) {
    const Bytes header(bytes.begin(), bytes.begin() + 16);
    bytes.insert(bytes.end() - 4, header.begin(), header.end());
    return bytes;
}

std::vector<BadPicture> BadPictures() {
    static const char* const kNoHeader[] = {messages::kBootFileNoSequenceHeader, messages::kMenuFileNoSequenceHeader,
                                            messages::kBroadcastFileNoSequenceHeader};
    static const char* const kNoEnd[] = {messages::kBootFileNoEndCode, messages::kMenuFileNoEndCode,
                                         messages::kBroadcastFileNoEndCode};
    static const char* const kTwoEnds[] = {messages::kBootFileSeveralEndCodes, messages::kMenuFileSeveralEndCodes,
                                           messages::kBroadcastFileSeveralEndCodes};
    static const char* const kTwoHeaders[] = {messages::kBootFileSeveralHeaders, messages::kMenuFileSeveralHeaders,
                                              messages::kBroadcastFileSeveralHeaders};
    std::vector<BadPicture> cases;
    for (int k = 0; k < kPictureCount; ++k) {
        const std::string name = PictureName(k);
        cases.push_back({name + "ProgramStream", k, [] { return testing::LoadFixture("program_stream.mpg"); },
                         kNoHeader[k]});
        cases.push_back({name + "LastFourBytesCut", k, [] { return WithoutLastFourBytes(Replacement()); }, kNoEnd[k]});
        cases.push_back({name + "SecondEndCode", k, [] { return WithSecondEndCode(Replacement()); }, kTwoEnds[k]});
        cases.push_back(
            {name + "SecondSequenceHeader", k, [] { return WithSecondSequenceHeader(Replacement()); }, kTwoHeaders[k]});
    }
    cases.push_back({"BootThreeBytes", 0, [] { return Bytes{0x00, 0x00, 0x01}; }, kNoHeader[0]});
    cases.push_back({"BootSequenceHeaderOnly", 0, [] { return Bytes{0x00, 0x00, 0x01, 0xB3}; }, kNoEnd[0]});
    cases.push_back({"BootEndCodeOnly", 0, [] { return Bytes{0x00, 0x00, 0x01, 0xB7}; }, kNoHeader[0]});
    return cases;
}

class ComposerBadPicture : public Composer, public ::testing::WithParamInterface<BadPicture> {};

// Each picture must come out of the block again as the same file on the next open.
TEST_P(ComposerBadPicture, PictureThatWouldNotSplitAgainIsRefused) {
    const BadPicture& bad = GetParam();
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[bad.picture] = bad.make();
    Choose(pictures);

    ExpectRefused(bad.message);
    EXPECT_THAT(ui_.displays, IsEmpty());
    EXPECT_EQ(state_.pictureChosen, (std::array<bool, 3>{true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Files, ComposerBadPicture, ::testing::ValuesIn(BadPictures()), testing::CaseName());

// The next open finds the block by the flag byte FF and the sequence header
// after its header. A boot picture whose bytes 4 to 6 repeat its first three
// makes the stream's fifth token a match, so the flag byte is not FF.
TEST_F(Composer, BlockTheNextOpenCouldNotFindIsRefused) {
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    const Bytes still = Replacement();
    pictures[0] = {0x00, 0x00, 0x01, 0xB3, 0x00, 0x00, 0x01, 0xB5};
    pictures[0].insert(pictures[0].end(), still.begin() + 4, still.end());
    Choose(pictures);
    ExpectRefused(messages::kComposedBlockNotFound);
}

// Whether a stream holds the seventeen bytes by which an open finds a block:
// the magic, two sizes, then a flag byte of eight literals and a sequence
// header code.
bool HoldsABlockStart(const Bytes& stream) {
    static const uint8_t kMagic[4] = {0x55, 0xAA, 0x5A, 0xA5};
    static const uint8_t kStreamStart[5] = {0xFF, 0x00, 0x00, 0x01, 0xB3};
    for (size_t p = 0; p + 17 <= stream.size(); ++p) {
        if (std::memcmp(&stream[p], kMagic, 4) == 0 && std::memcmp(&stream[p + 12], kStreamStart, 5) == 0) {
            return true;
        }
    }
    return false;
}

// A tail of bytes that never repeat three in a row, so that the coder sends
// each as a literal, holding "55 AA 5A A5, seven bytes, FF 00 00 01 B3" after
// `leadIn` more of them. In the stream these sixteen literals become a false
// block start whenever the magic is the first literal of its group: the
// group's flag byte FF then falls among the seven bytes.
Bytes TailWithAFalseBlockStart(size_t leadIn) {
    const Bytes inner = {0x55, 0xAA, 0x5A, 0xA5, 0x11, 0x22, 0x33, 0x44,
                         0x66, 0x77, 0x88, 0xFF, 0x00, 0x00, 0x01, 0xB3};
    const auto triple = [](uint8_t a, uint8_t b, uint8_t c) { return uint32_t{a} << 16 | uint32_t{b} << 8 | c; };
    std::vector<bool> seen(1u << 24);
    for (size_t i = 0; i + 3 <= inner.size(); ++i) seen[triple(inner[i], inner[i + 1], inner[i + 2])] = true;
    // More than a window of them before the false start, so that no picture
    // byte is within reach; none is 00, 55 or FF.
    std::mt19937 random(31);
    Bytes tail;
    const auto append = [&](size_t count) {
        for (size_t end = tail.size() + count; tail.size() < end;) {
            const auto byte = static_cast<uint8_t>(random());
            if (byte == 0x00 || byte == 0x55 || byte == 0xFF) continue;
            const uint32_t last3 = triple(tail[tail.size() - 2], tail[tail.size() - 1], byte);
            if (seen[last3]) continue;
            seen[last3] = true;
            tail.push_back(byte);
        }
    };
    tail = {0x13, 0x57};
    append(4200 + leadIn);
    tail.insert(tail.end(), inner.begin(), inner.end());
    tail.push_back(0x42);
    return tail;
}

// Hostile picture or tail bytes can make the new stream hold a block's start
// of its own; the next open would take that higher one.
TEST_F(Composer, BlockWithAFalseBlockStartAboveItsHeaderIsRefused) {
    // Find how far to shift the false start so that the opened image's stream
    // does not hold it and the composed one does.
    std::array<Bytes, 3> composed;
    Bytes tail;
    for (int k = 0; k < kPictureCount && tail.empty(); ++k) {
        for (size_t leadIn = 0; leadIn < 8; ++leadIn) {
            const Bytes candidate = TailWithAFalseBlockStart(leadIn);
            const Bytes opened = testing::ReferenceEncode(testing::MakeDecodedBlock(testing::FixturePictures(), candidate));
            const Bytes recomposed = testing::ReferenceEncode(testing::MakeDecodedBlock(WithReplacement(k), candidate));
            if (HoldsABlockStart(opened) || !HoldsABlockStart(recomposed)) continue;
            composed = WithReplacement(k);
            tail = candidate;
            break;
        }
    }
    ASSERT_FALSE(tail.empty()) << "no shift puts the false start at a group's first literal";

    Open(testing::MakeImage({}, testing::MakeDecodedBlock(testing::FixturePictures(), tail)));
    ASSERT_EQ(state_.H, 0x70000u);
    Choose(composed);
    ExpectRefused(messages::kComposedBlockNotFound);
}

TEST_F(Composer, SmallestPictureOfHeaderAndEndCodeIsAccepted) {
    Open(testing::FixtureImage());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[1] = {0x00, 0x00, 0x01, 0xB3, 0x00, 0x00, 0x01, 0xB7};
    Choose(pictures);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    ExpectReopensWith(pictures);
}

struct Limit {
    std::string name;
    int64_t limitMinusStream;  // the coded-block limit relative to the stream's size
    std::string message;       // empty when the stream fits
};

void PrintTo(const Limit& limit, std::ostream* out) { *out << limit.name; }

class ComposerLimit : public Composer, public ::testing::WithParamInterface<Limit> {};

TEST_P(ComposerLimit, StreamMustStayBelowTheCodedBlockLimit) {
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    const Bytes& block = testing::FixtureBlock();
    const auto streamSize = static_cast<int64_t>(testing::ReferenceEncode(block).size());
    state_.profile.codedBlockLimit = static_cast<uint32_t>(streamSize + GetParam().limitMinusStream);

    if (GetParam().message.empty()) {
        EXPECT_TRUE(Compose(state_, ui_)) << ui_.Texts();
        EXPECT_THAT(ui_.messages, ElementsAre(kDone));
    } else {
        ExpectRefused(GetParam().message);
    }
    // Either way the composed block and its size stay for a save of the whole block.
    EXPECT_EQ(state_.D, block.size());
    EXPECT_EQ(state_.K, static_cast<uint32_t>(streamSize));
    EXPECT_TRUE(SameBytes(state_.block.get(), block));
}

INSTANTIATE_TEST_SUITE_P(Limits, ComposerLimit,
                         ::testing::Values(Limit{"OneByteBelowTheLimitFits", 1, ""},
                                           Limit{"ExactlyAtTheLimitIsZeroBytesOver", 0, OverLimit(0)},
                                           Limit{"OneByteOver", -1, OverLimit(1)},
                                           Limit{"FiveHundredTwelveBytesOver", -512, OverLimit(512)},
                                           Limit{"HundredThousandBytesOver", -100000, OverLimit(100000)}),
                         testing::CaseName());

// A stream between the two chips' limits: 0x2A000 <= K < 0x2D000.
TEST_F(Composer, TwoMiBImageLeavesLessRoomThanAOneMiBImage) {
    Bytes tail = testing::MakeBlockTail(45 * 1024);
    std::mt19937 random(5);
    for (int i = 0; i < 36000; ++i) tail.push_back(static_cast<uint8_t>(random() >> 9));
    const Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(), tail);
    const auto streamSize = static_cast<uint32_t>(testing::ReferenceEncode(block).size());
    ASSERT_GE(streamSize, 0x2A000u);
    ASSERT_LT(streamSize, 0x2D000u);

    Open(testing::MakeImage({}, block));
    testing::ChooseFixturePictures(state_);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    ExpectImageAsOpened();

    ui_.messages.clear();
    Open(testing::MakeImage(testing::Layout(0x200000, 0x70000, 0x1C0000), block), FlashSize::TwoMiB);
    ExpectRefused(OverLimit(streamSize - 0x2A000));
}

TEST_F(Composer, ComposeBeforeAnyOpenIsRefused) {
    testing::ChooseFixturePictures(state_);
    EXPECT_FALSE(Compose(state_, ui_));
    EXPECT_THAT(ui_.messages, ElementsAre(ErrorMessage(messages::kComposeNeedsOpenImage)));
    EXPECT_TRUE(std::all_of(state_.image.get(), state_.image.get() + kImageCapacity, [](uint8_t b) { return b == 0; }));
}

TEST_F(Composer, ComposeAfterAnOpenThatFoundNoBlockIsRefused) {
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    Bytes image = testing::FixtureImage();
    image[0x70000] = 0x00;  // the magic
    EXPECT_FALSE(testing::OpenImage(state_, ui_, folder_, image));
    ui_.messages.clear();
    opened_ = image;
    ExpectRefused(messages::kComposeNeedsOpenImage);
}

TEST_F(Composer, ComposeAfterAnOpenWhoseSplitFailedIsRefused) {
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    Bytes tail = testing::MakeBlockTail(1000);
    tail.insert(tail.end(), {0x00, 0x00, 0x01, 0xB3, 0x12, 0x00, 0x00, 0x01, 0xB7});
    testing::ImageLayout layout;
    layout.blockOffset = 0x80000;
    const Bytes image = testing::MakeImage(layout, testing::MakeDecodedBlock(testing::FixturePictures(), tail));
    EXPECT_FALSE(testing::OpenImage(state_, ui_, folder_, image));
    ui_.messages.clear();
    opened_ = image;
    ExpectRefused(messages::kComposeNeedsOpenImage);
}

// A state whose locate failed without a new read: the block no longer
// belongs to the image in the buffer.
TEST_F(Composer, ComposeAfterALocateThatFailedIsRefusedEvenWithoutANewRead) {
    Open(testing::FixtureImage());
    testing::ChooseFixturePictures(state_);
    state_.image[0x70000 + 13] = 0x12;  // the sequence header after the first flag byte
    opened_[0x70000 + 13] = 0x12;
    EXPECT_FALSE(LocatePictureBlock(state_, ui_));
    ui_.messages.clear();
    ExpectRefused(messages::kComposeNeedsOpenImage);
}

struct PartialImage {
    std::string name;
    std::function<Bytes()> file;
    FlashSize openedAs;
    bool choiceChangedAfterwards;
    std::string message;  // names the file's size and the size it is taken at
};

void PrintTo(const PartialImage& c, std::ostream* out) { *out << c.name; }

class ComposerPartialImage : public Composer, public ::testing::WithParamInterface<PartialImage> {};

TEST_P(ComposerPartialImage, ImageThatIsNotOneWholeFileOfTheChosenSizeIsRefused) {
    const Bytes file = GetParam().file();
    opened_ = file;
    ASSERT_TRUE(testing::OpenImage(state_, ui_, folder_, file, GetParam().openedAs)) << ui_.Texts();
    if (GetParam().choiceChangedAfterwards) {
        // The open command applies the size choice before its dialog; the
        // user may then cancel.
        state_.sizeChoice = FlashSize::TwoMiB;
        ApplyProfile(state_);
    }
    testing::ChooseFixturePictures(state_);
    opened_.resize(std::min<size_t>(opened_.size(), 0x100000));
    ExpectRefused(GetParam().message);
}

Bytes FixtureImageResized(size_t size) {
    Bytes image = testing::FixtureImage();
    image.resize(size, 0xFF);
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ComposerPartialImage,
    ::testing::Values(PartialImage{"ShortFile", [] { return FixtureImageResized(0xF0000); }, FlashSize::OneMiB, false,
                                   "BIN 文件大小为 983040 字节，与 1M (1048576 字节) 不符，无法合成!"},
                      PartialImage{"FileOneByteLonger", [] { return FixtureImageResized(0x100001); },
                                   FlashSize::OneMiB, false,
                                   "BIN 文件大小为 1048577 字节，与 1M (1048576 字节) 不符，无法合成!"},
                      PartialImage{"OneMiBFileOpenedAsTwoMiB", [] { return testing::FixtureImage(); },
                                   FlashSize::TwoMiB, false,
                                   "BIN 文件大小为 1048576 字节，与 2M (2097152 字节) 不符，无法合成!"},
                      PartialImage{"TwoMiBFileOpenedAsOneMiB", [] { return FixtureImageResized(0x200000); },
                                   FlashSize::OneMiB, false,
                                   "BIN 文件大小为 2097152 字节，与 1M (1048576 字节) 不符，无法合成!"},
                      PartialImage{"SizeChoiceAppliedSinceTheOpen", [] { return testing::FixtureImage(); },
                                   FlashSize::OneMiB, true,
                                   "BIN 文件大小为 1048576 字节，与 2M (2097152 字节) 不符，无法合成!"}),
    testing::CaseName());

TEST_F(Composer, BlockShorterThanItsSlotsCannotBeComposedAgain) {
    // Three small stills packed one after another: they split, but there is no tail.
    const Bytes picture = Replacement();
    Bytes block;
    for (int k = 0; k < kPictureCount; ++k) block.insert(block.end(), picture.begin(), picture.end());
    Open(testing::MakeImage({}, block));
    ASSERT_FALSE(state_.tailValid);
    testing::ChooseFixturePictures(state_);
    ExpectRefused(messages::kBlockTooLarge);
}

// The image's picture block is followed by only sixteen bytes of code and
// the trailer, at the end of the image or anywhere before it.
Bytes ImageEndingSoonAfterASmallBlock(uint32_t blockEndToImageEnd, uint32_t imageSize) {
    const Bytes block = testing::MakeDecodedBlock({Replacement(), Replacement(), Replacement()},
                                                  testing::MakeBlockTail(1024));
    const auto streamSize = static_cast<uint32_t>(testing::ReferenceEncode(block).size());
    const uint32_t mainImageEnd = imageSize - blockEndToImageEnd;
    const uint32_t blockOffset = mainImageEnd - 4 - 16 - 12 - streamSize;
    return testing::MakeImage(testing::Layout(imageSize, blockOffset, mainImageEnd), block);
}

TEST_F(Composer, StreamThatWouldPassTheImageEndIsRefused) {
    Open(ImageEndingSoonAfterASmallBlock(0, 0x100000));
    testing::ChooseFixturePictures(state_);
    ExpectRefused(messages::kStreamPastImageEnd);
}

struct StreamEnd {
    std::string name;
    uint32_t pastImageEnd;  // where the new stream would end, relative to the image end
    const char* message;
};

void PrintTo(const StreamEnd& c, std::ostream* out) { *out << c.name; }

class ComposerStreamEnd : public Composer, public ::testing::WithParamInterface<StreamEnd> {};

// The image holds small stills; the fixture stills make a longer stream
// that ends right at or just past the image end.
TEST_P(ComposerStreamEnd, StreamReachingTheImageEndLeavesNoRoomForTheTrailer) {
    const Bytes tail = testing::MakeBlockTail(1024);
    const Bytes small = testing::MakeDecodedBlock({Replacement(), Replacement(), Replacement()}, tail);
    const Bytes large = testing::MakeDecodedBlock(testing::FixturePictures(), tail);
    const auto largeStream = static_cast<uint32_t>(testing::ReferenceEncode(large).size());
    const uint32_t blockOffset = 0x100000 + GetParam().pastImageEnd - 12 - largeStream;
    Open(testing::MakeImage(testing::Layout(0x100000, blockOffset, 0x100000), small));
    testing::ChooseFixturePictures(state_);
    ExpectRefused(GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Ends, ComposerStreamEnd,
                         ::testing::Values(StreamEnd{"OneBytePastTheImageEnd", 1, messages::kStreamPastImageEnd},
                                           StreamEnd{"ExactlyAtTheImageEnd", 0, messages::kTrailerNotFound}),
                         testing::CaseName());

// The trailer is found as the last data before the erased flash. A new
// stream longer than the old one runs over it; refreshing the checksums
// then would write a CRC into the stream.
TEST_F(Composer, StreamThatWouldRunOverTheTrailerIsRefused) {
    Open(ImageEndingSoonAfterASmallBlock(0x20000, 0x100000));
    testing::ChooseFixturePictures(state_);
    ExpectRefused(messages::kTrailerNotFound);
}

TEST_F(Composer, StreamGrowingUpToJustBeforeTheTrailerIsAccepted) {
    const Bytes small = testing::MakeDecodedBlock({Replacement(), Replacement(), Replacement()},
                                                  testing::MakeBlockTail(1024));
    const Bytes large = testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(1024));
    const auto largeStream = static_cast<uint32_t>(testing::ReferenceEncode(large).size());
    // The new stream ends right where the trailer begins.
    const uint32_t mainImageEnd = 0x70000 + 12 + largeStream + 4;
    Open(testing::MakeImage(testing::Layout(0x100000, 0x70000, mainImageEnd), small));
    testing::ChooseFixturePictures(state_);
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_TRUE(SameBytes(testing::ImageOf(state_),
                          testing::ExpectedImageAfterCompose(opened_, 0x100000, 0x70000, large)));
}

// The third picture of the opened block runs 100 bytes past its slot, so
// its end code lies in what the split keeps as the tail.
TEST_F(Composer, TailHoldingTheOpenedBlocksLastEndCodeIsRefused) {
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    Bytes block = testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(2048));
    const Bytes overlong = testing::PadPicture(pictures[2], kLargestFiles[2] + 100);
    std::copy(overlong.begin(), overlong.end(), block.begin() + kSlotStarts[2]);
    Open(testing::MakeImage({}, block));
    ASSERT_EQ(state_.ranges[2].end, kNextSlotStarts[2] + 100);
    testing::ChooseFixturePictures(state_);
    ExpectRefused(messages::kTailHoldsEndCode);
}

struct InfoBlockReach {
    std::string name;
    uint32_t intoInfoBlock;  // how far the new stream would reach past 0x20000
    bool accepted;
};

void PrintTo(const InfoBlockReach& c, std::ostream* out) { *out << c.name; }

class ComposerInfoBlock : public Composer, public ::testing::WithParamInterface<InfoBlockReach> {};

// A block just below the info block, where the checksum refresh writes: the
// image holds small stills, and the fixture stills make a longer stream.
TEST_P(ComposerInfoBlock, NewStreamMustEndBeforeTheInfoBlock) {
    const Bytes tail = testing::MakeBlockTail(1024);
    const Bytes small = testing::MakeDecodedBlock({Replacement(), Replacement(), Replacement()}, tail);
    const Bytes large = testing::MakeDecodedBlock(testing::FixturePictures(), tail);
    const auto largeStream = static_cast<uint32_t>(testing::ReferenceEncode(large).size());
    const uint32_t blockOffset = kInfoBlockOffset + GetParam().intoInfoBlock - 12 - largeStream;
    Open(testing::MakeImage(testing::Layout(0x100000, blockOffset, 0xE0000), small));
    testing::ChooseFixturePictures(state_);
    if (!GetParam().accepted) {
        ExpectRefused(messages::kStreamOverInfoBlock);
        return;
    }
    ASSERT_TRUE(Compose(state_, ui_)) << ui_.Texts();
    EXPECT_TRUE(SameBytes(testing::ImageOf(state_),
                          testing::ExpectedImageAfterCompose(opened_, 0x100000, blockOffset, large)));
}

INSTANTIATE_TEST_SUITE_P(Reaches, ComposerInfoBlock,
                         ::testing::Values(InfoBlockReach{"EndingRightBeforeIt", 0, true},
                                           InfoBlockReach{"OneByteIntoIt", 1, false},
                                           InfoBlockReach{"OverItsChecksumFields", 0x100, false},
                                           InfoBlockReach{"PastItsEnd", 0x180, false}),
                         testing::CaseName());

struct MissingChecksumPlace {
    std::string name;
    std::function<Bytes()> image;
    const char* message;
};

void PrintTo(const MissingChecksumPlace& c, std::ostream* out) { *out << c.name; }

class ComposerChecksumPlace : public Composer, public ::testing::WithParamInterface<MissingChecksumPlace> {};

TEST_P(ComposerChecksumPlace, ImageWhoseChecksumsCannotBeRefreshedIsNotChanged) {
    Open(GetParam().image());
    testing::ChooseFixturePictures(state_);
    ExpectRefused(GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ComposerChecksumPlace,
    ::testing::Values(MissingChecksumPlace{"ImageLengthPastTheImageEnd",
                                           [] {
                                               Bytes image = testing::FixtureImage();
                                               WriteBigEndian32(&image[kImageLengthOffset], 0x100001);
                                               return image;
                                           },
                                           messages::kImageLengthPastImageEnd},
                      MissingChecksumPlace{"ErasedMainImageAboveABlockBelowIt",
                                           [] {
                                               Bytes image = testing::MakeFixtureImage(
                                                   testing::Layout(0x100000, 0x30000, 0xE0000));
                                               std::fill(image.begin() + 0x60000, image.end(), 0xFF);
                                               return image;
                                           },
                                           messages::kTrailerNotFound}),
    testing::CaseName());

}  // namespace
}  // namespace tavix
