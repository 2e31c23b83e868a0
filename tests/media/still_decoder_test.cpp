/*
 * Tests DecodeStill, which decodes an MPEG still to an RGB picture, whole or as a thumbnail of a
 * requested size, and otherwise gives a message saying why not. Decoded fixtures must carry the
 * parameters ReadSequenceParameters finds in their headers; thumbnails are compared with the whole
 * picture by the mean colour of a grid of cells; the bars fixture is sampled for known colours.
 * Bytes after the first still must not change what is shown, and each refusal must give either the
 * not-a-still or the damaged-still message, with a detail only for damaged ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/media_messages.h"
#include "media/still_decoder.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;
using testing::PixelAt;

struct DecodeCase {
    const char* name;
    const char* fixture;
};

class DecodeFixture : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeFixture, GivesAnRgbPictureAtTheCodedSizeWithTheHeadersParameters) {
    const Bytes still = Fixture(GetParam().fixture);
    const DecodeOutcome outcome = DecodeStill(still.data(), still.size());
    ASSERT_TRUE(outcome.still) << outcome.problem;
    const SequenceParameters expected = *ReadSequenceParameters(still.data(), still.size());
    EXPECT_EQ(outcome.still->parameters, expected);
    EXPECT_EQ(outcome.still->image.width, expected.width);
    EXPECT_EQ(outcome.still->image.height, expected.height);
    // Three bytes a pixel, red, green and blue, with no padding between rows.
    EXPECT_EQ(outcome.still->image.pixels.size(), size_t(expected.width) * size_t(expected.height) * 3);
}

// The mean colour of each of a grid of cells: what any two smooth
// scalings of a picture share.
std::vector<double> CellMeans(const RgbImage& image, int cells) {
    // Three sums per cell, one per channel, and one pixel count per cell.
    std::vector<double> sums(static_cast<size_t>(cells * cells * 3)), counts(static_cast<size_t>(cells * cells));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Integer division maps a pixel to a cell: with 4 cells on 576 lines, y = 143 gives
            // row 0 and y = 144 row 1; the row is then multiplied by cells and the column added.
            const size_t cell = static_cast<size_t>(y * cells / image.height * cells + x * cells / image.width);
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
            for (size_t c = 0; c < 3; ++c) sums[cell * 3 + c] += image.pixels[at + c];
            ++counts[cell];
        }
    }
    // Sum i belongs to cell i / 3, so it is divided by that cell's count to give a mean.
    for (size_t i = 0; i < sums.size(); ++i) sums[i] /= counts[i / 3];
    return sums;
}

TEST_P(DecodeFixture, GivesTheThumbnailAskedForOfTheSamePicture) {
    const Bytes still = Fixture(GetParam().fixture);
    const DecodeOutcome whole = DecodeStill(still.data(), still.size());
    ASSERT_TRUE(whole.still) << whole.problem;
    // Odd sizes, smaller than every fixture's, of another shape.
    const DecodeOutcome outcome = DecodeStill(still.data(), still.size(), {97, 61});
    ASSERT_TRUE(outcome.still) << outcome.problem;
    // The thumbnail keeps the header's parameters, not its own size.
    EXPECT_EQ(outcome.still->parameters, whole.still->parameters);
    const RgbImage& thumbnail = outcome.still->image;
    EXPECT_EQ(thumbnail.width, 97);
    EXPECT_EQ(thumbnail.height, 61);
    ASSERT_EQ(thumbnail.pixels.size(), size_t{97} * 61 * 3);
    const std::vector<double> expected = CellMeans(whole.still->image, 4);
    const std::vector<double> actual = CellMeans(thumbnail, 4);
    // Each channel of each of the 16 cells within 12 levels of the whole picture's.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 12.0) << "cell " << i / 3;
}

INSTANTIATE_TEST_SUITE_P(Stills, DecodeFixture,
                         ::testing::Values(DecodeCase{"boot", "boot.mpg"}, DecodeCase{"menu", "menu.mpg"},
                                           DecodeCase{"broadcast", "broadcast.mpg"},
                                           DecodeCase{"interlaced_422", "media/interlaced_422_bottom_first.m2v"},
                                           DecodeCase{"mpeg1", "media/mpeg1_still.m1v"},
                                           DecodeCase{"without_end_code", "media/still_without_end_code.m2v"}),
                         testing::CaseName());

// smptebars: the top left bar is 75% grey, the seventh (right) bar is blue;
// in a thumbnail a quarter of the size each way too, averaged, not picked.
TEST(DecodeStill, ShowsTheColoursOfTheBarsPictureWholeAndInItsThumbnail) {
    struct Case {
        ThumbnailSize thumbnail;
        int greyX, blueX, y;
        int tolerance;
    };
    const Bytes still = Fixture("replacement.mpg");
    // Full size first, then a 180x144 thumbnail whose sample points are the full ones divided by
    // four (50 to 12, 700 to 175, 100 to 25). 191 is 75% of 255 rounded down; the thumbnail gets a
    // wider tolerance.
    for (const Case& c : {Case{{}, 50, 700, 100, 6}, Case{{180, 144}, 12, 175, 25, 8}}) {
        // Tells the two passes apart in a failure message.
        SCOPED_TRACE(c.thumbnail.width);
        const DecodeOutcome outcome = DecodeStill(still.data(), still.size(), c.thumbnail);
        ASSERT_TRUE(outcome.still) << outcome.problem;
        const testing::Rgb grey = PixelAt(outcome.still->image, c.greyX, c.y);
        EXPECT_NEAR(grey.r, 191, c.tolerance);
        EXPECT_NEAR(grey.g, 191, c.tolerance);
        EXPECT_NEAR(grey.b, 191, c.tolerance);
        const testing::Rgb blue = PixelAt(outcome.still->image, c.blueX, c.y);
        EXPECT_LT(blue.r, 25);
        EXPECT_LT(blue.g, 25);
        EXPECT_NEAR(blue.b, 191, c.tolerance);
    }
}

// What may follow a still in a slot or a file: the flash's erased bytes, or
// another picture. The first picture is shown, as the box shows it.
struct FollowedCase {
    const char* name;
    Bytes (*make)(const Bytes& still);
};

Bytes ErasedFlashAfter(const Bytes& still) {
    Bytes bytes = still;
    // 600 bytes of 0xFF after the still.
    bytes.insert(bytes.end(), 600, 0xFF);
    return bytes;
}
Bytes BytesWithoutStartCodesAfter(const Bytes& still) {
    Bytes bytes = still;
    // The top bit keeps every byte nonzero, so no 00 00 01 prefix can form.
    for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<uint8_t>(0x80 | (i * 37)));
    return bytes;
}
Bytes SecondPictureAfter(const Bytes& still) {
    Bytes bytes = still;
    const Bytes menu = Fixture("menu.mpg");
    // A whole second still after the first one's end code.
    bytes.insert(bytes.end(), menu.begin(), menu.end());
    return bytes;
}
Bytes SecondPictureInsteadOfEndCode(const Bytes& still) {
    // The last four bytes, the end code, dropped, so the second still follows the first's slices
    // directly.
    Bytes bytes(still.begin(), still.end() - 4);
    const Bytes menu = Fixture("menu.mpg");
    bytes.insert(bytes.end(), menu.begin(), menu.end());
    return bytes;
}

class DecodeFollowedStill : public ::testing::TestWithParam<FollowedCase> {};

TEST_P(DecodeFollowedStill, ShowsTheFirstStillAsIfNothingFollowedIt) {
    const Bytes still = Fixture("boot.mpg");
    const DecodeOutcome alone = DecodeStill(still.data(), still.size());
    ASSERT_TRUE(alone.still) << alone.problem;
    const Bytes followed = GetParam().make(still);
    const DecodeOutcome outcome = DecodeStill(followed.data(), followed.size());
    ASSERT_TRUE(outcome.still) << outcome.problem << ": " << outcome.detail;
    EXPECT_EQ(outcome.still->parameters, alone.still->parameters);
    // With EXPECT_TRUE, a failure prints the message rather than both pixel vectors.
    EXPECT_TRUE(outcome.still->image.pixels == alone.still->image.pixels) << "another picture than the still alone";
}

INSTANTIATE_TEST_SUITE_P(Stills, DecodeFollowedStill,
                         ::testing::Values(FollowedCase{"erased_flash", ErasedFlashAfter},
                                           FollowedCase{"bytes_without_start_codes", BytesWithoutStartCodesAfter},
                                           FollowedCase{"second_picture", SecondPictureAfter},
                                           FollowedCase{"second_picture_instead_of_end_code",
                                                        SecondPictureInsteadOfEndCode}),
                         testing::CaseName());

struct RefusalCase {
    const char* name;
    Bytes (*make)();
    // A function, compared by address in the test to tell the damaged cases from the rest.
    std::string (*expected)();
};

Bytes NoBytes() { return {}; }
Bytes ProgramStream() { return Fixture("program_stream.mpg"); }
Bytes PngFile() { return Fixture("media/alpha_disc.png"); }
Bytes HeaderOnly() {
    Bytes still = Fixture("boot.mpg");
    // Only the first 12 bytes: this counts as damaged, not as not a still.
    still.resize(12);
    return still;
}
Bytes CutShort() { return Fixture("media/cut_short_still.m2v"); }
// The end code and the last byte of the last slice gone: the decoder still
// gives a picture, its last macroblocks concealed, which is not the still.
Bytes CutInTheLastSlice() {
    Bytes still = Fixture("boot.mpg");
    // The four end-code bytes and one byte of the last slice.
    still.resize(still.size() - 5);
    return still;
}
Bytes SlicesScrambled() {
    Bytes still = Fixture("boot.mpg");
    // Every seventh byte from 200 on flipped with 0x5A, stopping before the last four so the end
    // code stays whole.
    for (size_t i = 200; i < still.size() - 4; i += 7) still[i] = static_cast<uint8_t>(still[i] ^ 0x5A);
    return still;
}
std::string NotAStillMessage() { return messages::NotAStill(); }
std::string Damaged() { return messages::DamagedStill(); }

class DecodeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DecodeRefusal, SaysWhyInChineseInsteadOfShowingAPicture) {
    const Bytes bytes = GetParam().make();
    const DecodeOutcome outcome = DecodeStill(bytes.data(), bytes.size());
    EXPECT_FALSE(outcome.still);
    // Only the cases whose expected function is Damaged must carry a detail; the others must leave
    // it empty.
    EXPECT_EQ(outcome.problem, GetParam().expected());
    // A damaged still's detail gives FFmpeg's words for the fault.
    EXPECT_EQ(outcome.detail.empty(), GetParam().expected != Damaged) << outcome.detail;
}

INSTANTIATE_TEST_SUITE_P(Stills, DecodeRefusal,
                         ::testing::Values(RefusalCase{"empty", NoBytes, NotAStillMessage},
                                           RefusalCase{"program_stream", ProgramStream, NotAStillMessage},
                                           RefusalCase{"png_file", PngFile, NotAStillMessage},
                                           RefusalCase{"header_only", HeaderOnly, Damaged},
                                           RefusalCase{"cut_short", CutShort, Damaged},
                                           RefusalCase{"cut_in_the_last_slice", CutInTheLastSlice, Damaged},
                                           RefusalCase{"slices_scrambled", SlicesScrambled, Damaged}),
                         testing::CaseName());

}  // namespace
}  // namespace tavix::media
