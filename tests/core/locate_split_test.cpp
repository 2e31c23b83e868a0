/*
 * Tests finding the compressed picture block in an opened image, checking its header sizes,
 * decoding it and splitting the decoded block into three pictures and a tail. Whole opens of
 * fixture images in several layouts go through OpenImage. Damaged headers go through ReadImage and
 * then LocatePictureBlock, with H, D and K preset to marker values so that a refused locate can be
 * seen to leave them alone. The split is run on its own through Split, on synthetic blocks with
 * start codes planted at chosen offsets. Failing splits follow a good split of the fixture block,
 * so the test can check that the earlier pictures, ranges and tail survive.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/picture_block.h"
#include "tests/core/core_test_support.h"
#include "tests/core/recording_front_end.h"

namespace tavix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Bytes;
using testing::ErrorMessage;
using testing::RecordingFrontEnd;
using testing::SameBytes;
using testing::TestFolder;

// Where each fixture picture starts in the decoded block; the synthetic blocks below put their
// pictures at the same offsets.
constexpr uint32_t kSlotStarts[kPictureCount] = {0, 44878, 89610};
// 45 KiB, 46080 bytes, is how far the fixture block runs past kTailStart.
constexpr size_t kFixtureTailSize = 45 * 1024;

// Writes the value most significant byte first, so 0x100001 becomes 00 10 00 01; the image must
// hold offset + 4 bytes.
void PutBigEndian(Bytes& image, uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Reads an image file into a state whose H, D and K hold marker values, so
// that a test can see whether the locate changed them.
void ReadWithMarkedSizes(EditorState& state, const std::string& path) {
    ApplyProfile(state);
    // The markers are set after the read, so only the locate that follows could change them.
    ASSERT_EQ(ReadImage(state, path), ReadResult::Read);
    state.H = 0x111;
    state.D = 0x222;
    state.K = 0x333;
}

void ExpectMarkedSizes(const EditorState& state) {
    EXPECT_EQ(state.H, 0x111u);
    EXPECT_EQ(state.D, 0x222u);
    EXPECT_EQ(state.K, 0x333u);
}

// Each layout is opened with its own flash size, from the NamedLayout.
class LocateFixtureImage : public ::testing::TestWithParam<testing::NamedLayout> {};

TEST_P(LocateFixtureImage, FindsDecodesAndSplitsTheBlockIntoTheFixturePictures) {
    TestFolder folder;
    const testing::ImageLayout& layout = GetParam().layout;
    EditorState state;
    RecordingFrontEnd ui;
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::MakeFixtureImage(layout), GetParam().size))
        << ui.Texts();
    // A good open reports nothing at all, not even a notice.
    EXPECT_THAT(ui.messages, IsEmpty());

    const Bytes& block = testing::FixtureBlock();
    // The stored stream must be exactly what the reference encoder makes of the fixture block,
    // since K and the coded bytes are compared with it.
    const Bytes stream = testing::ReferenceEncode(block);
    EXPECT_EQ(state.H, layout.blockOffset);
    EXPECT_EQ(state.D, block.size());
    EXPECT_EQ(state.K, stream.size());
    EXPECT_TRUE(SameBytes(state.coded.get(), stream));
    EXPECT_TRUE(SameBytes(state.block.get(), block));

    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    for (int k = 0; k < kPictureCount; ++k) {
        // Each picture must start at its slot and end at start + picture size.
        EXPECT_EQ(state.ranges[k].start, kSlotStarts[k]) << "picture " << k;
        EXPECT_EQ(state.ranges[k].end, kSlotStarts[k] + pictures[k].size()) << "picture " << k;
        EXPECT_TRUE(SameBytes(state.pictures[k].get(), pictures[k])) << "picture " << k;
    }
    EXPECT_TRUE(state.tailValid);
    EXPECT_EQ(state.tailLength, kFixtureTailSize);
    EXPECT_TRUE(SameBytes(state.tail.get(), testing::MakeBlockTail(kFixtureTailSize)));
    // Only a locate that also split cleanly sets this; every refusal below expects it false.
    EXPECT_TRUE(state.blockMatchesImage);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LocateFixtureImage,
                         ::testing::Values(testing::NamedLayout{"OneMiB", FlashSize::OneMiB, {}},
                                           testing::NamedLayout{"TwoMiBBlockNearOneMiB", FlashSize::TwoMiB,
                                                        testing::Layout(0x200000, 0xF0000, 0x1C0000)},
                                           testing::NamedLayout{"BlockBelowTheMainImage", FlashSize::OneMiB,
                                                        testing::Layout(0x100000, 0x30000, 0xE0000)}),
                         testing::CaseName());

// The header at 0x70000 holds the decoded size at +4 and the coded size at +8, both big-endian,
// and the stream starts at +12. Changing the stream's first flag byte is enough for no block to be
// found.
TEST(LocatePictureBlock, ImageWithoutThePatternIsRefusedAndSizesStay) {
    TestFolder folder;
    Bytes image = testing::FixtureImage();
    image[0x70000 + 12] = 0xFE;  // the first flag byte
    EditorState state;
    ReadWithMarkedSizes(state, folder.Write("image.bin", image));
    RecordingFrontEnd ui;
    EXPECT_FALSE(LocatePictureBlock(state, ui));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kPictureDataNotFound)));
    ExpectMarkedSizes(state);
    EXPECT_FALSE(state.blockMatchesImage);
}

// Each case damages a fresh copy of the fixture image through its lambda.
struct DamagedHeader {
    std::string name;
    std::function<void(Bytes&)> damage;
    bool fileEndsOneByteInsideTheStream = false;  // else the whole 1 MiB image is in the file
};

void PrintTo(const DamagedHeader& c, std::ostream* out) { *out << c.name; }

class LocateDamagedHeader : public ::testing::TestWithParam<DamagedHeader> {};

TEST_P(LocateDamagedHeader, SizesThatDoNotFitAreRefusedAndSizesStay) {
    TestFolder folder;
    Bytes image = testing::FixtureImage();
    GetParam().damage(image);
    if (GetParam().fileEndsOneByteInsideTheStream) {
        const uint32_t codedSize = ReadBigEndian32(&image[0x70008]);
        // For coded size C the stream spans 0x7000C to 0x7000C + C; the file is cut one byte
        // before that end.
        image.resize(0x70000 + 12 + codedSize - 1);
    }
    EditorState state;
    ReadWithMarkedSizes(state, folder.Write("image.bin", image));
    RecordingFrontEnd ui;
    EXPECT_FALSE(LocatePictureBlock(state, ui));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kBlockSizesDamaged)));
    ExpectMarkedSizes(state);
    EXPECT_FALSE(state.blockMatchesImage);
}

// For the case one byte past the image end, 0x100000 - 0x70000 - 12 + 1 = 0x8FFF5, so the stream
// would end at 0x100001. For the 4 GiB case, 0x7000C + 0xFFFFFFFF wraps in 32 bits to 0x7000B,
// below the stream start, and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, LocateDamagedHeader,
    ::testing::Values(
        DamagedHeader{"DecodedSizeAboveOneMiB", [](Bytes& image) { PutBigEndian(image, 0x70004, 0x100001); }},
        DamagedHeader{"CodedSizeAboveOneMiB", [](Bytes& image) { PutBigEndian(image, 0x70008, 0x100001); }},
        DamagedHeader{"CodedSizeOfFourGiB", [](Bytes& image) { PutBigEndian(image, 0x70008, 0xFFFFFFFF); }},
        DamagedHeader{"StreamOneBytePastTheImageEnd",
                      [](Bytes& image) { PutBigEndian(image, 0x70008, 0x100000 - 0x70000 - 12 + 1); }},
        DamagedHeader{"StreamOneBytePastAShortFile", [](Bytes&) {}, true}),
    testing::CaseName());

// This is the boundary partner of the one-byte-short case: a stream that ends on the file's last
// byte is accepted, and the whole short file counts as read.
TEST(LocatePictureBlock, StreamEndingExactlyAtTheEndOfAShortFileIsAccepted) {
    TestFolder folder;
    Bytes image = testing::FixtureImage();
    image.resize(0x70000 + 12 + ReadBigEndian32(&image[0x70008]));
    EditorState state;
    RecordingFrontEnd ui;
    EXPECT_TRUE(testing::OpenImage(state, ui, folder, image)) << ui.Texts();
    EXPECT_EQ(state.imageBytesRead, image.size());
}

// The tail fills the block to kBlockCapacity, so D is exactly 0x100000. The expected tail length
// shows that kTailStart is 134308.
TEST(LocatePictureBlock, LargestDecodedSizeIsAccepted) {
    TestFolder folder;
    const Bytes block =
        testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(kBlockCapacity - kTailStart));
    ASSERT_EQ(block.size(), 0x100000u);
    EditorState state;
    RecordingFrontEnd ui;
    const Bytes image = testing::MakeImage(testing::Layout(0x200000, 0x70000, 0x1F0000), block);
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, image, FlashSize::TwoMiB)) << ui.Texts();
    EXPECT_EQ(state.D, 0x100000u);
    EXPECT_EQ(state.tailLength, 0x100000u - 134308u);
    EXPECT_TRUE(SameBytes(state.block.get(), block));
}

// D is set one byte above what the stream gives, so the decode comes up short and is reported as
// damaged sizes.
TEST(LocatePictureBlock, StreamThatDecodesToLessThanTheDecodedSizeIsRefused) {
    TestFolder folder;
    Bytes image = testing::FixtureImage();
    PutBigEndian(image, 0x70004, static_cast<uint32_t>(testing::FixtureBlock().size() + 1));
    EditorState state;
    RecordingFrontEnd ui;
    EXPECT_FALSE(testing::OpenImage(state, ui, folder, image));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kBlockSizesDamaged)));
    EXPECT_FALSE(state.blockMatchesImage);
}

// D = K = 0 passes the size checks, since the message is not kBlockSizesDamaged, but the empty
// block has no pictures to split.
TEST(LocatePictureBlock, EmptyStreamOfAnEmptyBlockHasNoPictures) {
    TestFolder folder;
    Bytes image = testing::FixtureImage();
    PutBigEndian(image, 0x70004, 0);
    PutBigEndian(image, 0x70008, 0);
    EditorState state;
    RecordingFrontEnd ui;
    EXPECT_FALSE(testing::OpenImage(state, ui, folder, image));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kNotThreePictures)));
}

// Bytes after the end of a short file are left from an earlier image; a
// block pattern there belongs to that image, not to this file.
TEST(LocatePictureBlock, LooksOnlyAtTheBytesTheFileHeld) {
    TestFolder folder;
    EditorState state;
    RecordingFrontEnd ui;
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::FixtureImage())) << ui.Texts();

    // A file with its block at 0x30000, cut after it: the old block at
    // 0x70000 is still in the buffer, higher up.
    testing::ImageLayout low;
    // The fixture block at 0x30000 ends before 0x58000, so cutting the file there keeps it whole.
    // The stale block at 0x70000 lies past the cut.
    low.blockOffset = 0x30000;
    Bytes image = testing::MakeFixtureImage(low);
    image.resize(0x58000);
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, image)) << ui.Texts();
    // The block found is the new file's, not the stale one higher in the buffer.
    EXPECT_EQ(state.H, 0x30000u);

    // A file with no block at all finds nothing, although the buffer still
    // holds the old pattern.
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::FixtureImage())) << ui.Texts();
    ui.messages.clear();
    // 0x50000 erased bytes end below 0x70000, so the old pattern lies only past the file's end.
    EXPECT_FALSE(testing::OpenImage(state, ui, folder, Bytes(0x50000, 0xFF)));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kPictureDataNotFound)));
}

// A replacement picture is appended to the tail after 1000 bytes, giving the block a fourth header
// and end code past kTailStart.
TEST(LocatePictureBlock, BlockWithFourPicturesFailsTheSplitAndKeepsThePreviousPictures) {
    TestFolder folder;
    EditorState state;
    RecordingFrontEnd ui;
    ASSERT_TRUE(testing::OpenImage(state, ui, folder, testing::FixtureImage())) << ui.Texts();

    Bytes tail = testing::MakeBlockTail(1000);
    const Bytes extra = testing::LoadFixture("replacement.mpg");
    tail.insert(tail.end(), extra.begin(), extra.end());
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[0] = extra;
    const Bytes block = testing::MakeDecodedBlock(pictures, tail);
    testing::ImageLayout layout;
    layout.blockOffset = 0x80000;
    EXPECT_FALSE(testing::OpenImage(state, ui, folder, testing::MakeImage(layout, block)));
    EXPECT_THAT(ui.messages, ElementsAre(ErrorMessage(messages::kNotThreePictures)));

    // The block of the new image was read and decoded...
    EXPECT_EQ(state.H, 0x80000u);
    // Unlike a header refusal, a failed split leaves H, D and the decoded block updated to the new
    // image.
    EXPECT_EQ(state.D, block.size());
    EXPECT_TRUE(SameBytes(state.block.get(), block));
    // ...but the pictures and the tail are those of the last split.
    const std::array<Bytes, 3> fixtures = testing::FixturePictures();
    for (int k = 0; k < kPictureCount; ++k) {
        EXPECT_EQ(state.ranges[k].end - state.ranges[k].start, fixtures[k].size());
        EXPECT_TRUE(SameBytes(state.pictures[k].get(), fixtures[k]));
    }
    EXPECT_EQ(state.tailLength, kFixtureTailSize);
    EXPECT_TRUE(SameBytes(state.tail.get(), testing::MakeBlockTail(kFixtureTailSize)));
    EXPECT_FALSE(state.blockMatchesImage);
}

// Synthetic decoded blocks: erased bytes with start codes at chosen offsets.
constexpr uint8_t kHeader = 0xB3;
constexpr uint8_t kEnd = 0xB7;

// A start code 00 00 01 followed by the kind byte, written at offset.
struct Code {
    uint32_t offset;
    uint8_t kind;
};

// The block grows to the furthest code end: size 90003 with a code at 90000 gives 90004 bytes.
Bytes BlockWithCodes(uint32_t size, const std::vector<Code>& codes) {
    // Erased bytes with every seventh byte varied: no two neighbours can
    // start a code of their own. Codes may lie past D.
    uint32_t length = size;
    for (const Code& code : codes) length = std::max(length, code.offset + 4);
    Bytes block(length, 0xFF);
    // Each varied byte lies between six erased bytes, so no 00 00 01 can form; a planted code
    // overwrites any varied byte it covers.
    for (size_t i = 3; i < block.size(); i += 7) block[i] = static_cast<uint8_t>(i);
    for (const Code& code : codes) {
        const uint8_t bytes[4] = {0x00, 0x00, 0x01, code.kind};
        std::memcpy(&block[code.offset], bytes, 4);
    }
    return block;
}

bool Split(EditorState& state, const Bytes& block, uint32_t decodedSize) {
    // The whole vector is copied, including codes past D, so the split must ignore bytes in memory
    // beyond the decoded size.
    std::memcpy(state.block.get(), block.data(), block.size());
    state.D = decodedSize;
    return SplitDecodedBlock(state);
}

// Each picture runs from its header to its end code + 4: {0, 104}, {44878, 45004} and {89610,
// 90004}.
const std::vector<Code> kThreeInSlots = {{0, kHeader},     {100, kEnd},    {44878, kHeader},
                                         {45000, kEnd},    {89610, kHeader}, {90000, kEnd}};

// Order does not matter, since BlockWithCodes places each code by its offset.
std::vector<Code> With(std::vector<Code> codes, std::initializer_list<Code> more) {
    codes.insert(codes.end(), more);
    return codes;
}

struct SplitCase {
    std::string name;
    uint32_t decodedSize;
    std::vector<Code> codes;
    // The expected ranges; the failing cases leave them empty.
    std::array<PictureRange, kPictureCount> ranges;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitGood : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitGood, CutsThePicturesFromTheirLastHeaderToJustPastTheirEndCode) {
    const SplitCase& c = GetParam();
    const Bytes block = BlockWithCodes(c.decodedSize, c.codes);
    EditorState state;
    ASSERT_TRUE(Split(state, block, c.decodedSize));
    for (int k = 0; k < kPictureCount; ++k) {
        EXPECT_EQ(state.ranges[k].start, c.ranges[k].start) << "picture " << k;
        EXPECT_EQ(state.ranges[k].end, c.ranges[k].end) << "picture " << k;
        EXPECT_TRUE(SameBytes(state.pictures[k].get(), Bytes(block.begin() + c.ranges[k].start,
                                                               block.begin() + c.ranges[k].end)));
    }
    // The tail is valid once D reaches kTailStart. At D = 134308 it is valid with length zero.
    const bool hasTail = c.decodedSize >= kTailStart;
    EXPECT_EQ(state.tailValid, hasTail);
    EXPECT_EQ(state.tailLength, hasTail ? c.decodedSize - kTailStart : 0u);
    if (hasTail) {
        EXPECT_TRUE(SameBytes(state.tail.get(), Bytes(block.begin() + kTailStart, block.begin() + c.decodedSize)));
    }
}

// With headers at 0 and 50 before the end code at 100, the first picture starts at 50. An end code
// at 90000 covers 90000 to 90003, so D = 90004 still holds it, and D = 1000 holds the one at 996.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SplitGood,
    ::testing::Values(
        SplitCase{"ThreePicturesAndNoTail", 134308, kThreeInSlots, {{{0, 104}, {44878, 45004}, {89610, 90004}}}},
        SplitCase{"SequenceHeaderInTheTailChangesNothing",
                  134500,
                  With(kThreeInSlots, {{134400, kHeader}}),
                  {{{0, 104}, {44878, 45004}, {89610, 90004}}}},
        SplitCase{"SecondSequenceHeaderStartsThePicture",
                  134308,
                  With(kThreeInSlots, {{50, kHeader}, {44900, kHeader}}),
                  {{{50, 104}, {44900, 45004}, {89610, 90004}}}},
        SplitCase{"EndCodeEndingExactlyAtTheDecodedSize",
                  90004,
                  kThreeInSlots,
                  {{{0, 104}, {44878, 45004}, {89610, 90004}}}},
        SplitCase{"PicturesOutsideTheirSlots",
                  140000,
                  {{10, kHeader}, {20, kEnd}, {30, kHeader}, {60000, kEnd}, {135000, kHeader}, {139000, kEnd}},
                  {{{10, 24}, {30, 60004}, {135000, 139004}}}},
        SplitCase{"BlockShorterThanTheSlots",
                  1000,
                  {{0, kHeader}, {100, kEnd}, {200, kHeader}, {300, kEnd}, {400, kHeader}, {996, kEnd}},
                  {{{0, 104}, {200, 304}, {400, 1000}}}}),
    testing::CaseName());

class SplitBad : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBad, FailsAndKeepsThePicturesAndTailOfTheLastSplit) {
    EditorState state;
    const Bytes& good = testing::FixtureBlock();
    // A good split of the fixture block first, so that the failing split has something to keep.
    ASSERT_TRUE(Split(state, good, static_cast<uint32_t>(good.size())));
    const std::array<PictureRange, kPictureCount> ranges = state.ranges;

    const SplitCase& c = GetParam();
    EXPECT_FALSE(Split(state, BlockWithCodes(c.decodedSize, c.codes), c.decodedSize));

    const std::array<Bytes, 3> fixtures = testing::FixturePictures();
    for (int k = 0; k < kPictureCount; ++k) {
        EXPECT_EQ(state.ranges[k].start, ranges[k].start);
        EXPECT_EQ(state.ranges[k].end, ranges[k].end);
        EXPECT_TRUE(SameBytes(state.pictures[k].get(), fixtures[k]));
    }
    EXPECT_TRUE(state.tailValid);
    EXPECT_EQ(state.tailLength, kFixtureTailSize);
    EXPECT_TRUE(SameBytes(state.tail.get(), testing::MakeBlockTail(kFixtureTailSize)));
}

// With D = 90003 the third end code loses its last byte. In the case named after the previous
// picture, the end code at 200 has only the header at 0 before it, and that header was already
// used by the picture ending at 100. Any fourth end code fails the split, with or without a header
// of its own. The empty block fails although its codes sit in memory past D.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SplitBad,
    ::testing::Values(SplitCase{"FourthEndCode", 134500, With(kThreeInSlots, {{134400, kHeader}, {134450, kEnd}}), {}},
                      SplitCase{"FourthEndCodeWithoutHeader", 134500, With(kThreeInSlots, {{134450, kEnd}}), {}},
                      SplitCase{"OnlyTwoEndCodes", 134308,
                                {{0, kHeader}, {100, kEnd}, {44878, kHeader}, {45000, kEnd}, {89610, kHeader}}, {}},
                      SplitCase{"EndCodeWithoutSequenceHeaderBeforeIt", 134308,
                                {{0, kHeader}, {100, kEnd}, {45000, kEnd}, {89610, kHeader}, {90000, kEnd}}, {}},
                      SplitCase{"SequenceHeaderOfThePreviousPictureDoesNotCount", 134308,
                                {{0, kHeader}, {100, kEnd}, {200, kEnd}, {89610, kHeader}, {90000, kEnd}}, {}},
                      SplitCase{"ThirdEndCodeCutByTheDecodedSize", 90003, kThreeInSlots, {}},
                      SplitCase{"NoCodesAtAll", 134308, {}, {}},
                      SplitCase{"EmptyBlock", 0, kThreeInSlots, {}}),
    testing::CaseName());

}  // namespace
}  // namespace tavix
