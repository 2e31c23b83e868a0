/*
 * Checks ReadSequenceParameters, which parses an MPEG video sequence header starting at the first
 * byte. It merges in a following sequence extension and the first picture's coding extension, and
 * refuses input that is cut short, misplaced or out of range. The inputs are built bit by bit with
 * BitWriter or read from fixture files. DisplayAspect is checked for the on-screen shape it
 * derives from size, MPEG version, aspect code and screen. IsStandardDefinition is checked for
 * which sizes count as broadcast frames, and ChromaFormatName for its labels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "media/sequence_parameters.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

// Writes fields most significant bit first, as the sequence header holds them.
class BitWriter {
public:
    // Emits the low count bits of value, highest first. A zero byte is appended whenever bit_
    // reaches a byte boundary, so a partly filled last byte is padded with zeros.
    BitWriter& Put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bit_ % 8));
            ++bit_;
        }
        return *this;
    }
    // Each call in these tests comes on a byte boundary, so every start code lands byte-aligned as
    // a reader scanning bytes expects.
    BitWriter& StartCode(uint8_t code) { return Put(0x000001, 24).Put(code, 8); }
    Bytes Take() { return bytes_; }

private:
    Bytes bytes_;
    // Counts the bits written so far. bit_ % 8 is the position within the last byte, where 0 is
    // its most significant bit.
    size_t bit_ = 0;
};

// A sequence header with every field set to a value of its own.
BitWriter Mpeg1Header() {
    BitWriter writer;
    // The fields in order are: start code, 12-bit width and height, 4-bit aspect and frame rate
    // codes, 18-bit bit rate, a marker bit, 10-bit VBV buffer size, the constrained parameters
    // flag and the two load-matrix flags. That is 96 bits, or 12 bytes.
    writer.StartCode(0xB3).Put(352, 12).Put(288, 12).Put(8, 4).Put(3, 4);
    writer.Put(0x2A5A5, 18).Put(1, 1).Put(0x155, 10).Put(1, 1).Put(0, 1).Put(0, 1);
    return writer;
}

TEST(ReadSequenceParameters, ReadsEveryFieldOfAnMpeg1Header) {
    // Only a group start code (0xB8) follows, with no sequence extension. The reader must then
    // report MPEG-1 with 4:2:0 chroma and progressive frames.
    Bytes header = Mpeg1Header().StartCode(0xB8).Take();
    const std::optional<SequenceParameters> p = ReadSequenceParameters(header.data(), header.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 352);
    EXPECT_EQ(p->height, 288);
    EXPECT_EQ(p->aspectRatioCode, 8);
    EXPECT_EQ(p->frameRateCode, 3);
    EXPECT_EQ(p->mpegVersion, 1);
    EXPECT_EQ(p->chromaFormat, 1);
    EXPECT_TRUE(p->progressiveSequence);
    EXPECT_EQ(p->bitRateValue, 0x2A5A5u);
    EXPECT_EQ(p->vbvBufferSizeValue, 0x155u);
    EXPECT_TRUE(p->constrainedParameters);
    EXPECT_FALSE(p->loadsIntraMatrix);
}

TEST(ReadSequenceParameters, CombinesTheMpeg2ExtensionBitsAboveTheHeaders) {
    BitWriter writer;
    // The header width 0x0D0 is joined by the extension's horizontal size bits 01. The extension
    // bits sit above the 12 header bits, giving (1 << 12) | 0x0D0 = 0x10D0.
    writer.StartCode(0xB3).Put(0x0D0, 12).Put(0x240, 12).Put(3, 4).Put(4, 4);
    writer.Put(0x00123, 18).Put(1, 1).Put(0x070, 10).Put(0, 1).Put(0, 1).Put(0, 1);
    // Sequence extension: 4:2:2, interlaced, size bits 01 / 00, rate and VBV
    // extensions, low delay, frame rate extension 1/2.
    writer.StartCode(0xB5).Put(1, 4).Put(0x85, 8).Put(0, 1).Put(2, 2).Put(1, 2).Put(0, 2);
    // This continues the extension with a 12-bit bit rate extension, a marker bit, an 8-bit VBV
    // extension, low delay, then frame rate extension n (2 bits) and d (5 bits).
    writer.Put(0xABC, 12).Put(1, 1).Put(0x5D, 8).Put(1, 1).Put(1, 2).Put(2, 5);
    // Picture coding extension of the first picture: top field first.
    writer.StartCode(0x00).Put(0, 32);
    // This is the picture coding extension (id 8): f codes, DC precision 0, picture structure 3,
    // top field first 1, seven flags, progressive frame 0 and seven more bits.
    writer.StartCode(0xB5).Put(8, 4).Put(0xFFFF, 16).Put(0, 2).Put(3, 2).Put(1, 1).Put(0, 7).Put(0, 1).Put(0, 7);
    const Bytes still = writer.Take();
    const std::optional<SequenceParameters> p = ReadSequenceParameters(still.data(), still.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mpegVersion, 2);
    EXPECT_EQ(p->width, 0x10D0);
    EXPECT_EQ(p->height, 0x240);
    EXPECT_EQ(p->profileAndLevel, 0x85);
    EXPECT_EQ(p->chromaFormat, 2);
    EXPECT_FALSE(p->progressiveSequence);
    EXPECT_TRUE(p->topFieldFirst);
    EXPECT_FALSE(p->progressiveFrame);
    EXPECT_EQ(p->bitRateValue, (0xABCu << 18) | 0x123u);
    EXPECT_EQ(p->vbvBufferSizeValue, (0x5Du << 10) | 0x70u);
    EXPECT_TRUE(p->lowDelay);
    EXPECT_EQ(p->frameRateExtensionN, 1);
    EXPECT_EQ(p->frameRateExtensionD, 2);
}

TEST(ReadSequenceParameters, SkipsLoadedQuantiserMatricesToFindTheExtension) {
    BitWriter writer;
    writer.StartCode(0xB3).Put(720, 12).Put(576, 12).Put(2, 4).Put(3, 4);
    // The load intra matrix flag is set, so 64 matrix bytes follow. The non-intra flag comes only
    // after them. A reader that did not skip those 512 bits would take matrix data for the flag
    // and would miss the extension.
    writer.Put(0x3FFFF, 18).Put(1, 1).Put(112, 10).Put(0, 1).Put(1, 1);
    for (int i = 0; i < 64; ++i) writer.Put(16, 8);
    writer.Put(1, 1);
    for (int i = 0; i < 64; ++i) writer.Put(16, 8);
    // This sequence extension carries profile and level 0x48, progressive sequence 1 and chroma
    // format 1 (4:2:0).
    writer.StartCode(0xB5).Put(1, 4).Put(0x48, 8).Put(1, 1).Put(1, 2).Put(0, 4).Put(0, 12).Put(1, 1).Put(0, 8).Put(0, 8);
    const Bytes still = writer.Take();
    const std::optional<SequenceParameters> p = ReadSequenceParameters(still.data(), still.size());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->loadsIntraMatrix);
    EXPECT_TRUE(p->loadsNonIntraMatrix);
    EXPECT_EQ(p->mpegVersion, 2);
    EXPECT_EQ(p->profileAndLevel, 0x48);
}

struct FixtureCase {
    const char* name;
    const char* fixture;
    int width, height, aspectRatioCode, mpegVersion, chromaFormat;
    bool progressive;
    int profileAndLevel;
};

class FixtureParameters : public ::testing::TestWithParam<FixtureCase> {};

// The values ffmpeg was asked for when it made each fixture.
TEST_P(FixtureParameters, MatchTheEncoderSettingsTheFixtureWasMadeWith) {
    const FixtureCase& c = GetParam();
    const Bytes still = Fixture(c.fixture);
    const std::optional<SequenceParameters> p = ReadSequenceParameters(still.data(), still.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, c.width);
    EXPECT_EQ(p->height, c.height);
    EXPECT_EQ(p->aspectRatioCode, c.aspectRatioCode);
    EXPECT_EQ(p->frameRateCode, 3);  // 25 Hz
    EXPECT_EQ(p->mpegVersion, c.mpegVersion);
    EXPECT_EQ(p->chromaFormat, c.chromaFormat);
    EXPECT_EQ(p->progressiveSequence, c.progressive);
    // All five cases expect top field first to be clear.
    EXPECT_FALSE(p->topFieldFirst);
    EXPECT_EQ(p->profileAndLevel, c.profileAndLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Stills, FixtureParameters,
    ::testing::Values(FixtureCase{"boot", "boot.mpg", 720, 576, 1, 2, 1, true, 0x48},
                      FixtureCase{"menu", "menu.mpg", 720, 576, 1, 2, 1, true, 0x48},
                      FixtureCase{"broadcast", "broadcast.mpg", 720, 576, 1, 2, 1, true, 0x48},
                      FixtureCase{"interlaced_422", "media/interlaced_422_bottom_first.m2v", 720, 576, 2, 2, 2, false, 0x85},
                      FixtureCase{"mpeg1", "media/mpeg1_still.m1v", 352, 288, 8, 1, 1, true, 0}),
    testing::CaseName());

TEST(ReadSequenceParameters, RefusesEveryHeaderCutShort) {
    // Mpeg1Header alone is 12 bytes. Each prefix of 0 to 11 bytes must be refused; the full 12
    // bytes are not tried here.
    const Bytes header = Mpeg1Header().Take();
    for (size_t size = 0; size < header.size(); ++size) {
        EXPECT_FALSE(ReadSequenceParameters(header.data(), size)) << size << " bytes";
    }
}

TEST(ReadSequenceParameters, RefusesBytesThatDoNotStartWithTheSequenceHeaderCode) {
    // Program stream bytes do not begin with the sequence header code, so they are refused as a
    // still.
    Bytes program = Fixture("program_stream.mpg");
    EXPECT_FALSE(ReadSequenceParameters(program.data(), program.size()));
    Bytes shifted = Fixture("boot.mpg");
    shifted.insert(shifted.begin(), 0x00);  // zero stuffing before the code is not a still's first byte
    EXPECT_FALSE(ReadSequenceParameters(shifted.data(), shifted.size()));
}

TEST(ReadSequenceParameters, RefusesAZeroSizeAndAReservedChromaFormat) {
    BitWriter zeroWidth;
    // Width 0 with a valid height and 32 more bits, which fills out the rest of the 96-bit header
    // so only the zero width can cause the refusal.
    zeroWidth.StartCode(0xB3).Put(0, 12).Put(576, 12).Put(2, 4).Put(3, 4).Put(0, 32);
    const Bytes zero = zeroWidth.Take();
    EXPECT_FALSE(ReadSequenceParameters(zero.data(), zero.size()));
    BitWriter reserved = Mpeg1Header();
    // A sequence extension with chroma format 0, the reserved value, follows an otherwise valid
    // MPEG-1 header.
    reserved.StartCode(0xB5).Put(1, 4).Put(0x48, 8).Put(1, 1).Put(0, 2).Put(0, 4).Put(0, 12).Put(1, 1).Put(0, 16);
    const Bytes chroma = reserved.Take();
    EXPECT_FALSE(ReadSequenceParameters(chroma.data(), chroma.size()));
}

struct AspectCase {
    const char* name;
    int width, height;
    int mpegVersion;
    int aspectRatioCode;
    ScreenShape screen;
    double expected;  // width over height on the television
};

class DisplayAspectOf : public ::testing::TestWithParam<AspectCase> {};

TEST_P(DisplayAspectOf, GivesTheShapeTheTelevisionShows) {
    const AspectCase& c = GetParam();
    SequenceParameters p;
    p.width = c.width;
    p.height = c.height;
    p.mpegVersion = c.mpegVersion;
    p.aspectRatioCode = c.aspectRatioCode;
    // A tolerance of 1e-9 leaves room only for floating-point rounding. A shape computed from
    // samples must match its formula, not 16:9 roughly: 720 / (576 * 0.7031) is about 1.77784,
    // while 16/9 is 1.77778.
    EXPECT_NEAR(DisplayAspect(p, c.screen), c.expected, 1e-9);
}

// On a 16:9 screen, a standard-definition frame shows 16:9 under code 1 or 2, while 640x480 keeps
// the 4:3 of its header. An MPEG-1 frame at 320x240 with code 8 takes 320 / (240 * 0.9157), about
// 1.4561. At 480x576, code 3 still gives 4:3.
constexpr ScreenShape kNarrow = ScreenShape::FourByThree;
constexpr ScreenShape kWide = ScreenShape::SixteenByNine;
constexpr double kFourByThree = 4.0 / 3.0;
constexpr double kSixteenByNine = 16.0 / 9.0;

// A standard-definition frame fills the screen: square samples (code 1) or
// 2.21:1 (code 4) in its header do not make a PAL frame 5:4 or letterboxed.
// Other sizes keep what their header codes. MPEG-1 pel aspect codes: 3 =
// 0.7031 (16:9, 625 lines), 6 = 0.8437 (16:9, 525 lines), 8 = 0.9157 (CCIR
// 601, 625 lines), 12 = 1.0950 (CCIR 601, 525 lines).
INSTANTIATE_TEST_SUITE_P(
    Frames, DisplayAspectOf,
    ::testing::Values(
        AspectCase{"pal_square_samples_code", 720, 576, 2, 1, kNarrow, kFourByThree},
        AspectCase{"pal_four_by_three", 720, 576, 2, 2, kNarrow, kFourByThree},
        AspectCase{"pal_sixteen_by_nine", 720, 576, 2, 3, kNarrow, kSixteenByNine},
        AspectCase{"pal_two_point_two_one", 720, 576, 2, 4, kNarrow, kFourByThree},
        AspectCase{"pal_reserved_code", 720, 576, 2, 7, kNarrow, kFourByThree},
        AspectCase{"ntsc_square_samples_code", 720, 480, 2, 1, kNarrow, kFourByThree},
        AspectCase{"ntsc_704_sixteen_by_nine", 704, 480, 2, 3, kNarrow, kSixteenByNine},
        AspectCase{"pal_544", 544, 576, 2, 1, kNarrow, kFourByThree},
        AspectCase{"ntsc_528", 528, 480, 2, 1, kNarrow, kFourByThree},
        AspectCase{"svcd_480", 480, 576, 2, 1, kNarrow, kFourByThree},
        AspectCase{"half_d1", 352, 576, 2, 1, kNarrow, kFourByThree},
        AspectCase{"cif", 352, 288, 2, 1, kNarrow, kFourByThree},
        AspectCase{"sif_525", 352, 240, 2, 1, kNarrow, kFourByThree},
        AspectCase{"hd_square_samples", 1280, 720, 2, 1, kNarrow, kSixteenByNine},
        AspectCase{"hd_sixteen_by_nine", 1440, 1080, 2, 3, kNarrow, kSixteenByNine},
        AspectCase{"vga_square_samples", 640, 480, 2, 1, kNarrow, kFourByThree},
        AspectCase{"square_samples_of_another_shape", 800, 480, 2, 1, kNarrow, 800.0 / 480.0},
        AspectCase{"xga_two_point_two_one", 1024, 768, 2, 4, kNarrow, 2.21},
        AspectCase{"pal_on_a_wide_screen", 720, 576, 2, 1, kWide, kSixteenByNine},
        AspectCase{"pal_four_by_three_on_a_wide_screen", 720, 576, 2, 2, kWide, kSixteenByNine},
        AspectCase{"vga_on_a_wide_screen_keeps_its_header", 640, 480, 2, 1, kWide, kFourByThree},
        AspectCase{"mpeg1_cif_ccir601", 352, 288, 1, 8, kNarrow, kFourByThree},
        AspectCase{"mpeg1_sif_525_ccir601", 352, 240, 1, 12, kNarrow, kFourByThree},
        AspectCase{"mpeg1_pal_square_samples", 720, 576, 1, 1, kNarrow, kFourByThree},
        AspectCase{"mpeg1_pal_wide_samples", 720, 576, 1, 3, kNarrow, 720.0 / (576.0 * 0.7031)},
        AspectCase{"mpeg1_ntsc_704_wide_samples", 704, 480, 1, 6, kNarrow, 704.0 / (480.0 * 0.8437)},
        AspectCase{"mpeg1_480_wide_samples_are_not_sixteen_by_nine", 480, 576, 1, 3, kNarrow, kFourByThree},
        AspectCase{"mpeg1_cif_on_a_wide_screen", 352, 288, 1, 8, kWide, kSixteenByNine},
        AspectCase{"mpeg1_qvga_ccir601", 320, 240, 1, 8, kNarrow, 320.0 / (240.0 * 0.9157)},
        AspectCase{"mpeg1_vga_square_samples", 640, 480, 1, 1, kNarrow, kFourByThree}),
    testing::CaseName());

TEST(IsStandardDefinition, TakesTheBroadcastWidthsAtFullAndHalfHeight) {
    SequenceParameters p;
    // All 24 pairings of the six broadcast widths with the four heights count, including 352x576
    // and 480x240. Near misses such as 720x540, 768x576 and 640x480 do not count.
    for (const int width : {720, 704, 544, 528, 480, 352}) {
        for (const int height : {576, 480, 288, 240}) {
            p.width = width;
            p.height = height;
            EXPECT_TRUE(IsStandardDefinition(p)) << width << "x" << height;
        }
    }
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{768, 576}, std::pair{720, 720},
                                        std::pair{1280, 720}, std::pair{720, 540}, std::pair{176, 144}}) {
        p.width = width;
        p.height = height;
        EXPECT_FALSE(IsStandardDefinition(p)) << width << "x" << height;
    }
}

TEST(ChromaFormatName, NamesTheThreeFormatsAndMarksTheReservedOne) {
    EXPECT_STREQ(ChromaFormatName(1), "4:2:0");
    EXPECT_STREQ(ChromaFormatName(2), "4:2:2");
    EXPECT_STREQ(ChromaFormatName(3), "4:4:4");
    EXPECT_STREQ(ChromaFormatName(0), "?");
}

}  // namespace
}  // namespace tavix::media
