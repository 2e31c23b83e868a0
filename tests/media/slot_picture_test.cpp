#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "media/ready_still.h"
#include "media/slot_picture.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

// An editor state whose boot slot holds the boot fixture, as an open leaves it.
class SlotPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Bytes boot = Fixture("boot.mpg");
        std::copy(boot.begin(), boot.end(), state_.pictures[0].get());
        state_.ranges[0] = {0, static_cast<uint32_t>(boot.size())};
        converterCalls_ = 0;
    }

    // Named after the test as well: CTest runs the tests side by side, each
    // in a process of its own, in the one temporary folder.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        const std::string path = (std::filesystem::path(::testing::TempDir()) / (test + "-" + name)).string();
        tavix::testing::WriteFile(path, bytes);
        return path;
    }

    // Stands in for FFmpeg's conversion, so a test sees whether it was needed.
    static ConvertOutcome CountingConverter(const uint8_t*, size_t, const SlotTarget&, const InputLimits&) {
        ++converterCalls_;
        return {std::nullopt, "converted", {}};
    }

    EditorState state_;
    static inline int converterCalls_ = 0;
};

// A copy of the replacement still whose header claims another bit rate: the
// slot takes the original's.
Bytes WithOtherBitRate() {
    Bytes still = Fixture("replacement.mpg");
    still[8] ^= 0x40;  // inside the 18-bit bit_rate_value
    return still;
}

struct BareStillCase {
    const char* name;
    Bytes (*input)();
};

class BareStill : public SlotPictureTest, public ::testing::WithParamInterface<BareStillCase> {};

// Such a file goes in without FFmpeg, and exactly as FFmpeg's route (which
// demultiplexes and decodes it first) would put it in.
TEST_P(BareStill, GoesInWithoutTheConverterAndAsTheConversionWouldPutIt) {
    const Bytes input = GetParam().input();
    const SlotPictureOutcome outcome =
        PrepareSlotPicture(state_, PictureKind::BootPicture, Write("bare.m2v", input), CountingConverter);
    ASSERT_TRUE(outcome.picture) << outcome.problem;
    EXPECT_EQ(converterCalls_, 0);
    EXPECT_FALSE(outcome.picture->reencoded);

    const ConvertOutcome converted =
        ConvertPicture(input.data(), input.size(), testing::TargetOf("boot.mpg", SlotCapacity(PictureKind::BootPicture)));
    ASSERT_TRUE(converted.still) << converted.problem;
    EXPECT_FALSE(converted.still->reencoded);
    EXPECT_EQ(outcome.picture->bytes, converted.still->bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BareStill,
    ::testing::Values(BareStillCase{"with_end_code", [] { return Fixture("replacement.mpg"); }},
                      BareStillCase{"without_end_code", [] { return Fixture("media/still_without_end_code.m2v"); }},
                      BareStillCase{"with_another_bit_rate", WithOtherBitRate}),
    testing::CaseName());

// A still of the slot's format one byte too big for it.
Bytes PaddedPastTheSlot() {
    return tavix::testing::PadPicture(Fixture("replacement.mpg"), SlotCapacity(PictureKind::BootPicture) + 1);
}

struct ConvertedCase {
    const char* name;
    Bytes (*input)();
};

class NeedsConversion : public SlotPictureTest, public ::testing::WithParamInterface<ConvertedCase> {};

TEST_P(NeedsConversion, GoesToTheConverterAndReportsItsProblem) {
    const SlotPictureOutcome outcome =
        PrepareSlotPicture(state_, PictureKind::BootPicture, Write("picture", GetParam().input()), CountingConverter);
    EXPECT_FALSE(outcome.picture);
    EXPECT_EQ(outcome.problem, "converted");
    EXPECT_EQ(converterCalls_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NeedsConversion,
    ::testing::Values(ConvertedCase{"png", [] { return Fixture("media/alpha_disc.png"); }},
                      ConvertedCase{"still_in_a_program_stream", [] { return Fixture("media/still_in_program_stream.vob"); }},
                      ConvertedCase{"still_of_another_format", [] { return Fixture("media/interlaced_422_bottom_first.m2v"); }},
                      ConvertedCase{"still_bigger_than_the_slot", PaddedPastTheSlot}),
    testing::CaseName());

struct ShapeCase {
    const char* name;
    Bytes bytes;
    bool bare;
};

class FileShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FileShape, IsBareOnlyWithOneHeaderFirstOnePictureAndAnEndCodeOnlyLast) {
    const Bytes& bytes = GetParam().bytes;
    EXPECT_EQ(IsBareStill(bytes.data(), bytes.size()), GetParam().bare);
}

const Bytes kHeader = {0, 0, 1, 0xB3, 0x2D, 0x02, 0x40, 0x33};
const Bytes kPicture = {0, 0, 1, 0x00, 0x00, 0x0F, 0xFF, 0xF8};
const Bytes kEnd = {0, 0, 1, 0xB7};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FileShape,
    ::testing::Values(ShapeCase{"header_picture_end", Join({kHeader, kPicture, kEnd}), true},
                      ShapeCase{"header_picture", Join({kHeader, kPicture}), true},
                      ShapeCase{"empty", {}, false},
                      ShapeCase{"zero_byte_first", Join({{0}, kHeader, kPicture, kEnd}), false},
                      ShapeCase{"two_pictures", Join({kHeader, kPicture, kPicture, kEnd}), false},
                      ShapeCase{"two_headers", Join({kHeader, kPicture, kHeader, kEnd}), false},
                      ShapeCase{"end_code_then_more", Join({kHeader, kPicture, kEnd, {0x12}}), false},
                      ShapeCase{"two_end_codes", Join({kHeader, kPicture, kEnd, kEnd}), false},
                      ShapeCase{"no_picture", Join({kHeader, kEnd}), false}),
    testing::CaseName());

}  // namespace
}  // namespace tavix::media
