/*
 * Tests the scanner for MPEG start-code prefixes and the check that a byte string is a still ready
 * for a slot. FindStartCode and CountStartCodes run on a short hand-made string whose prefixes
 * overlap. IsSlotReadyStill runs on the boot fixture, which passes, and on copies of it that each
 * break one rule, so each false case points at a single condition.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/start_codes.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

TEST(FindStartCode, FindsEachPrefixOnceAndOverlappingOnes) {
    // Prefixes 00 00 01 start at 1, 5 and 8, so a search returns where the prefix starts, and
    // returns the size when none starts at or after the offset (from 9). The 00 at 8 is both the
    // code byte of the prefix at 5 and the first byte of the next one, so it counts once as code
    // 0x00 and still begins the prefix found from 6.
    const Bytes bytes = {0x00, 0x00, 0x00, 0x01, 0xB3, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0xB7};
    EXPECT_EQ(FindStartCode(bytes.data(), bytes.size(), 0), 1u);
    EXPECT_EQ(FindStartCode(bytes.data(), bytes.size(), 2), 5u);
    EXPECT_EQ(FindStartCode(bytes.data(), bytes.size(), 6), 8u);
    EXPECT_EQ(FindStartCode(bytes.data(), bytes.size(), 9), bytes.size());
    EXPECT_EQ(CountStartCodes(bytes.data(), bytes.size(), 0xB3), 1u);
    EXPECT_EQ(CountStartCodes(bytes.data(), bytes.size(), 0x00), 1u);
    EXPECT_EQ(CountStartCodes(bytes.data(), bytes.size(), 0xB7), 1u);
}

struct ShapeCase {
    const char* name;
    Bytes (*make)();
    bool slotReady;
};

Bytes Still() { return Fixture("boot.mpg"); }
Bytes WithoutEndCode() { return Fixture("media/still_without_end_code.m2v"); }
Bytes TwoHeaders() {
    Bytes still = Still();
    // The fixture's first 12 bytes, put before its last four so the copy sits just ahead of the
    // end code.
    const Bytes header(still.begin(), still.begin() + 12);
    still.insert(still.end() - 4, header.begin(), header.end());
    return still;
}
Bytes EndCodeInside() {
    Bytes still = Still();
    // An end code 100 bytes in, with the real one still last.
    still.insert(still.begin() + 100, {0x00, 0x00, 0x01, 0xB7});
    return still;
}
Bytes TwoPictures() {
    Bytes still = Still();
    // A picture start code and two more bytes, again ahead of the end code.
    still.insert(still.end() - 4, {0x00, 0x00, 0x01, 0x00, 0x00, 0x0F});
    return still;
}
Bytes TrailingByte() {
    Bytes still = Still();
    // A byte after the end code, which must be the last thing in the string.
    still.push_back(0xFF);
    return still;
}
Bytes ProgramStream() { return Fixture("program_stream.mpg"); }

class StillShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StillShape, IsSlotReadyOnlyWithOneHeaderOnePictureAndTheEndCodeLast) {
    const Bytes bytes = GetParam().make();
    EXPECT_EQ(IsSlotReadyStill(bytes.data(), bytes.size()), GetParam().slotReady);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StillShape,
                         ::testing::Values(ShapeCase{"fixture_still", Still, true},
                                           ShapeCase{"without_end_code", WithoutEndCode, false},
                                           ShapeCase{"two_sequence_headers", TwoHeaders, false},
                                           ShapeCase{"end_code_inside", EndCodeInside, false},
                                           ShapeCase{"two_pictures", TwoPictures, false},
                                           ShapeCase{"byte_after_end_code", TrailingByte, false},
                                           ShapeCase{"program_stream", ProgramStream, false}),
                         testing::CaseName());

}  // namespace
}  // namespace tavix::media
