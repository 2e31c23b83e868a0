#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "core/block_scan.h"
#include "core/editor_state.h"
#include "tests/support/image_builder.h"

namespace tavix {
namespace {

using testing::Bytes;

// The block magic, two sizes that may be anything, then the stream's first
// five bytes: a flag byte of eight literals and a sequence header code.
constexpr uint8_t kPattern[17] = {0x55, 0xAA, 0x5A, 0xA5, 0x12, 0x34, 0x56, 0x78, 0x9A,
                                  0xBC, 0xDE, 0xF0, 0xFF, 0x00, 0x00, 0x01, 0xB3};

void PutPattern(Bytes& image, uint32_t at) { std::memcpy(&image[at], kPattern, sizeof kPattern); }

// A 2 MiB image of erased flash, so that only the pattern's own bytes can match.
Bytes Erased() { return Bytes(0x200000, 0xFF); }

std::optional<uint32_t> Find(const Bytes& image, uint32_t searchable = 0x200000) {
    return FindPictureBlock(image.data(), searchable);
}

class BlockScanOffset : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BlockScanOffset, FindsThePatternWhereverItStartsBelowOneMiB) {
    Bytes image = Erased();
    PutPattern(image, GetParam());
    EXPECT_EQ(Find(image), GetParam());
    // Also in a zeroed image, where every byte around it differs.
    Bytes zeros(0x200000, 0x00);
    PutPattern(zeros, GetParam());
    EXPECT_EQ(Find(zeros), GetParam());
}

// Every offset within the first words and around 8-byte boundaries, and the
// last offset of the scan.
INSTANTIATE_TEST_SUITE_P(Offsets, BlockScanOffset,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 0x6FFFF, 0x70000, 0x70001,
                                           0x70007, 0xFFFF0, 0xFFFF7, 0xFFFF8, 0xFFFFE, 0xFFFFF));

class BlockScanAtOrPastOneMiB : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BlockScanAtOrPastOneMiB, NeverFindsThePatternEvenInATwoMiBImage) {
    Bytes image = Erased();
    PutPattern(image, GetParam());
    EXPECT_EQ(Find(image), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Offsets, BlockScanAtOrPastOneMiB,
                         ::testing::Values(0x100000, 0x100001, 0x100008, 0x180000, 0x200000 - 17));

struct TwoPatterns {
    uint32_t low;
    uint32_t high;
};

class BlockScanTwoPatterns : public ::testing::TestWithParam<TwoPatterns> {};

TEST_P(BlockScanTwoPatterns, TheHigherOneWins) {
    Bytes image = Erased();
    PutPattern(image, GetParam().low);
    PutPattern(image, GetParam().high);
    EXPECT_EQ(Find(image), GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BlockScanTwoPatterns,
                         ::testing::Values(TwoPatterns{0, 17}, TwoPatterns{3, 0x70000}, TwoPatterns{0x70000, 0x70011},
                                           TwoPatterns{0x70000, 0xFFFFF}, TwoPatterns{0x20, 0x100000 - 24}));

TEST(BlockScan, PatternPastOneMiBDoesNotHideOneBelow) {
    Bytes image = Erased();
    PutPattern(image, 0x70000);
    PutPattern(image, 0x100000);
    EXPECT_EQ(Find(image), 0x70000u);
}

TEST(BlockScan, PatternMustLieWholeWithinTheSearchableBytes) {
    Bytes image = Erased();
    PutPattern(image, 0x50000);
    EXPECT_EQ(Find(image, 0x50000 + 16), std::nullopt);
    EXPECT_EQ(Find(image, 0x50000 + 17), 0x50000u);
    // A lower pattern is still found when the higher one is cut off.
    PutPattern(image, 0x100);
    EXPECT_EQ(Find(image, 0x50000 + 16), 0x100u);
}

TEST(BlockScan, TooFewSearchableBytesFindNothing) {
    Bytes image = Erased();
    PutPattern(image, 0);
    for (uint32_t searchable = 0; searchable < 17; ++searchable) {
        EXPECT_EQ(Find(image, searchable), std::nullopt) << searchable;
    }
    EXPECT_EQ(Find(image, 17), 0u);
}

struct ChangedByte {
    int index;
    bool stillFound;
};

class BlockScanChangedByte : public ::testing::TestWithParam<ChangedByte> {};

// Only the magic and the stream's first five bytes make the pattern; the
// two sizes between them may hold anything.
TEST_P(BlockScanChangedByte, MagicFlagByteAndSequenceHeaderMustAllBeThere) {
    for (uint8_t replacement : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0xFE}, uint8_t{0xB7}}) {
        Bytes image = Erased();
        PutPattern(image, 0x70000);
        const uint32_t at = 0x70000 + static_cast<uint32_t>(GetParam().index);
        if (image[at] == replacement) continue;
        image[at] = replacement;
        EXPECT_EQ(Find(image).has_value(), GetParam().stillFound) << "byte " << GetParam().index << " = "
                                                                   << int{replacement};
    }
}

INSTANTIATE_TEST_SUITE_P(PatternBytes, BlockScanChangedByte,
                         ::testing::Values(ChangedByte{0, false}, ChangedByte{1, false}, ChangedByte{2, false},
                                           ChangedByte{3, false}, ChangedByte{4, true}, ChangedByte{5, true},
                                           ChangedByte{6, true}, ChangedByte{7, true}, ChangedByte{8, true},
                                           ChangedByte{9, true}, ChangedByte{10, true}, ChangedByte{11, true},
                                           ChangedByte{12, false}, ChangedByte{13, false}, ChangedByte{14, false},
                                           ChangedByte{15, false}, ChangedByte{16, false}));

TEST(BlockScan, FindsTheBlockOfABuiltImage) {
    const Bytes image = testing::MakeFixtureImage();
    EXPECT_EQ(FindPictureBlock(image.data(), static_cast<uint32_t>(image.size())), 0x70000u);
}

}  // namespace
}  // namespace tavix
