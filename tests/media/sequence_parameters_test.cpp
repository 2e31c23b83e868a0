#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "media/sequence_parameters.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

// Writes fields most significant bit first, as the sequence header holds them.
class BitWriter {
public:
    BitWriter& Put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bit_ % 8));
            ++bit_;
        }
        return *this;
    }
    BitWriter& StartCode(uint8_t code) { return Put(0x000001, 24).Put(code, 8); }
    Bytes Take() { return bytes_; }

private:
    Bytes bytes_;
    size_t bit_ = 0;
};

// A sequence header with every field set to a value of its own.
BitWriter Mpeg1Header() {
    BitWriter writer;
    writer.StartCode(0xB3).Put(352, 12).Put(288, 12).Put(8, 4).Put(3, 4);
    writer.Put(0x2A5A5, 18).Put(1, 1).Put(0x155, 10).Put(1, 1).Put(0, 1).Put(0, 1);
    return writer;
}

TEST(ReadSequenceParameters, ReadsEveryFieldOfAnMpeg1Header) {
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
    writer.StartCode(0xB3).Put(0x0D0, 12).Put(0x240, 12).Put(3, 4).Put(4, 4);
    writer.Put(0x00123, 18).Put(1, 1).Put(0x070, 10).Put(0, 1).Put(0, 1).Put(0, 1);
    // Sequence extension: 4:2:2, interlaced, size bits 01 / 00, rate and VBV
    // extensions, low delay, frame rate extension 1/2.
    writer.StartCode(0xB5).Put(1, 4).Put(0x85, 8).Put(0, 1).Put(2, 2).Put(1, 2).Put(0, 2);
    writer.Put(0xABC, 12).Put(1, 1).Put(0x5D, 8).Put(1, 1).Put(1, 2).Put(2, 5);
    // Picture coding extension of the first picture: top field first.
    writer.StartCode(0x00).Put(0, 32);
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
    writer.Put(0x3FFFF, 18).Put(1, 1).Put(112, 10).Put(0, 1).Put(1, 1);
    for (int i = 0; i < 64; ++i) writer.Put(16, 8);
    writer.Put(1, 1);
    for (int i = 0; i < 64; ++i) writer.Put(16, 8);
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
    const Bytes header = Mpeg1Header().Take();
    for (size_t size = 0; size < header.size(); ++size) {
        EXPECT_FALSE(ReadSequenceParameters(header.data(), size)) << size << " bytes";
    }
}

TEST(ReadSequenceParameters, RefusesBytesThatDoNotStartWithTheSequenceHeaderCode) {
    Bytes program = Fixture("program_stream.mpg");
    EXPECT_FALSE(ReadSequenceParameters(program.data(), program.size()));
    Bytes shifted = Fixture("boot.mpg");
    shifted.insert(shifted.begin(), 0x00);  // zero stuffing before the code is not a still's first byte
    EXPECT_FALSE(ReadSequenceParameters(shifted.data(), shifted.size()));
}

TEST(ReadSequenceParameters, RefusesAZeroSizeAndAReservedChromaFormat) {
    BitWriter zeroWidth;
    zeroWidth.StartCode(0xB3).Put(0, 12).Put(576, 12).Put(2, 4).Put(3, 4).Put(0, 32);
    const Bytes zero = zeroWidth.Take();
    EXPECT_FALSE(ReadSequenceParameters(zero.data(), zero.size()));
    BitWriter reserved = Mpeg1Header();
    reserved.StartCode(0xB5).Put(1, 4).Put(0x48, 8).Put(1, 1).Put(0, 2).Put(0, 4).Put(0, 12).Put(1, 1).Put(0, 16);
    const Bytes chroma = reserved.Take();
    EXPECT_FALSE(ReadSequenceParameters(chroma.data(), chroma.size()));
}

TEST(DisplayAspect, FollowsMpeg2DisplayCodesAndMpeg1SampleShapes) {
    SequenceParameters p;
    p.width = 720;
    p.height = 576;
    p.mpegVersion = 2;
    p.aspectRatioCode = 2;
    EXPECT_DOUBLE_EQ(DisplayAspect(p), 4.0 / 3.0);
    p.aspectRatioCode = 3;
    EXPECT_DOUBLE_EQ(DisplayAspect(p), 16.0 / 9.0);
    p.aspectRatioCode = 1;
    EXPECT_DOUBLE_EQ(DisplayAspect(p), 720.0 / 576.0);
    p.mpegVersion = 1;
    p.aspectRatioCode = 8;  // CCIR 601, 625 lines: samples 0.9157 as high as wide
    EXPECT_NEAR(DisplayAspect(p), 720.0 / (576.0 * 0.9157), 1e-9);
}

TEST(ChromaFormatName, NamesTheThreeFormatsAndMarksTheReservedOne) {
    EXPECT_STREQ(ChromaFormatName(1), "4:2:0");
    EXPECT_STREQ(ChromaFormatName(2), "4:2:2");
    EXPECT_STREQ(ChromaFormatName(3), "4:4:4");
    EXPECT_STREQ(ChromaFormatName(0), "?");
}

}  // namespace
}  // namespace tavix::media
