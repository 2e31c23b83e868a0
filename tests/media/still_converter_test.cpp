/*
 * Tests ConvertPicture, which turns an image file or MPEG stream into a still of a slot's format
 * within its byte limit. TargetOf builds each target from a slot fixture's header and a byte
 * limit, and ExpectFitsTheSlot holds the checks every converted still must pass, including a
 * decode by DecodeStill. The cases cover re-encoding many input formats into the three slots and
 * two other still formats, copying a fitting still unchanged, re-encoding one too big for its
 * slot, black under transparency and letterbox bars, the enlargement flag, and softening when no
 * quantiser fits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "media/start_codes.h"
#include "media/still_converter.h"
#include "media/still_decoder.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;
using testing::PixelAt;
using testing::TargetOf;

// Share of the byte limit a re-encoded still must reach unless it is at the finest settings, e.g.
// 0.98 of 2500 bytes is 2450.
constexpr double kFullBudget = 0.98;

struct ConversionCase {
    const char* name;
    const char* input;
    const char* targetStill;   // the still now in the slot
    // Called when the test runs to give the slot's byte limit.
    size_t (*byteLimit)();
    double minimumPsnr;        // dB, the converter's own figure against the scaled picture
};

// Everything a converted still must be, whatever the input.
void ExpectFitsTheSlot(const ConvertedStill& still, const SlotTarget& target) {
    const Bytes& bytes = still.bytes;
    // One header, one picture and the end code last, within the limit, keeping the original's
    // format and its rate, buffer, constrained-parameters and low-delay fields whatever the
    // input's header said.
    EXPECT_TRUE(IsSlotReadyStill(bytes.data(), bytes.size()));
    EXPECT_LE(bytes.size(), target.byteLimit);
    const std::optional<SequenceParameters> made = ReadSequenceParameters(bytes.data(), bytes.size());
    ASSERT_TRUE(made);
    EXPECT_TRUE(HasSameStillFormat(*made, target.original));
    EXPECT_EQ(made->bitRateValue, target.original.bitRateValue);
    EXPECT_EQ(made->vbvBufferSizeValue, target.original.vbvBufferSizeValue);
    EXPECT_EQ(made->constrainedParameters, target.original.constrainedParameters);
    EXPECT_EQ(made->lowDelay, target.original.lowDelay);
    // And it must decode on its own.
    const DecodeOutcome decoded = DecodeStill(bytes.data(), bytes.size());
    EXPECT_TRUE(decoded.still) << decoded.problem;
}

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, MakesADeterministicStillOfTheSlotsFormatThatFillsItsBudget) {
    const ConversionCase& c = GetParam();
    const Bytes input = Fixture(c.input);
    const SlotTarget target = TargetOf(c.targetStill, c.byteLimit());
    const ConvertOutcome first = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(first.still) << first.problem;
    ExpectFitsTheSlot(*first.still, target);
    // No case's input is already a fitting still of its target's format, so each is coded anew,
    // and none should need softening.
    EXPECT_TRUE(first.still->reencoded);
    EXPECT_FALSE(first.still->softened);
    EXPECT_GE(first.still->psnr, c.minimumPsnr) << first.still->settings;
    // Less than nearly all the budget only when the finest setting fits
    // (or the next one, when the finest clips).
    if (double(first.still->bytes.size()) < kFullBudget * double(target.byteLimit)) {
        // Substrings, not a regular expression: GoogleTest's own on Windows has no brackets.
        EXPECT_THAT(first.still->settings,
                    ::testing::AnyOf(::testing::HasSubstr(" q1 "), ::testing::HasSubstr(" q1,"),
                                     ::testing::HasSubstr(" q2 "), ::testing::HasSubstr(" q2,")))
            << first.still->bytes.size();
        // Besides a quantiser of 1 or 2, matched with a space or comma after it so that q10 to q29
        // don't count, the matrix must be unscaled, x1.000.
        EXPECT_THAT(first.still->settings, ::testing::HasSubstr("x1.000"));
    }
    // A second run of the same input must give identical bytes.
    const ConvertOutcome second = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(second.still);
    EXPECT_EQ(second.still->bytes, first.still->bytes);
}

// Targets include an interlaced 4:2:2 still and an MPEG-1 still, so the output takes the format of
// the still given, not of a slot name; every case needs 45 dB except the MPEG-2 still of another
// format, at 40.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Conversion,
    ::testing::Values(
        ConversionCase{"png_with_alpha", "media/alpha_disc.png", "boot.mpg", testing::BootSlotSize, 45},
        ConversionCase{"jpeg_640x480", "media/test_card_640x480.jpg", "menu.mpg", testing::MenuSlotSize, 45},
        ConversionCase{"bmp", "media/bars_64x48.bmp", "broadcast.mpg", testing::BroadcastSlotSize, 45},
        ConversionCase{"gif", "media/test_card_160x120.gif", "boot.mpg", testing::BootSlotSize, 45},
        ConversionCase{"tiff", "media/rgb_bands_160x120.tiff", "menu.mpg", testing::MenuSlotSize, 45},
        ConversionCase{"webp", "media/test_card_160x120.webp", "broadcast.mpg", testing::BroadcastSlotSize, 45},
        ConversionCase{"png_1920x1080", "media/hd_bars_1920x1080.png", "boot.mpg", testing::BootSlotSize, 45},
        ConversionCase{"mpeg1_program_stream", "media/mpeg1_program_stream.mpg", "menu.mpg", testing::MenuSlotSize, 45},
        ConversionCase{"transport_stream", "media/mpeg2_transport_stream.ts", "broadcast.mpg",
                       testing::BroadcastSlotSize, 45},
        ConversionCase{"into_interlaced_422", "media/test_card_640x480.jpg", "media/interlaced_422_bottom_first.m2v",
                       testing::BootSlotSize, 45},
        ConversionCase{"into_mpeg1", "media/test_card_160x120.webp", "media/mpeg1_still.m1v", testing::BootSlotSize, 45},
        ConversionCase{"mpeg2_still_of_another_format", "media/interlaced_422_bottom_first.m2v", "boot.mpg",
                       testing::BootSlotSize, 40}),
    testing::CaseName());

struct CopyCase {
    const char* name;
    const char* input;
};

class StillCopy : public ::testing::TestWithParam<CopyCase> {};

// The replacement fixture has the boot slot's format and fits it.
TEST_P(StillCopy, UsesAFittingStillAsItIsWithItsEndCode) {
    const Bytes input = Fixture(GetParam().input);
    const SlotTarget target = TargetOf("boot.mpg", testing::BootSlotSize());
    // All three inputs must come out as the replacement fixture byte for byte: the one without an
    // end code gains it, and the one in a program stream is taken out of it.
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    EXPECT_FALSE(outcome.still->reencoded);
    EXPECT_EQ(outcome.still->bytes, Fixture("replacement.mpg"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, StillCopy,
                         ::testing::Values(CopyCase{"elementary_stream", "replacement.mpg"},
                                           CopyCase{"without_end_code", "media/still_without_end_code.m2v"},
                                           CopyCase{"in_program_stream", "media/still_in_program_stream.vob"}),
                         testing::CaseName());

TEST(ConvertPicture, ReencodesAStillOfTheRightFormatThatIsTooBigForTheSlot) {
    const Bytes input = Fixture("boot.mpg");
    // Half the fixture's own size, so the still has the right format but can't go in as it is.
    const SlotTarget target = TargetOf("boot.mpg", input.size() / 2);
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    EXPECT_TRUE(outcome.still->reencoded);
    ExpectFitsTheSlot(*outcome.still, target);
    const DecodeOutcome source = DecodeStill(input.data(), input.size());
    const DecodeOutcome result = DecodeStill(outcome.still->bytes.data(), outcome.still->bytes.size());
    ASSERT_TRUE(source.still && result.still);
    // Judged against the decoded source rather than the converter's own figure, at 30 dB or more.
    EXPECT_GE(testing::RgbPsnr(source.still->image, result.still->image), 30.0);
}

// 320x240 is 4:3, wider than the square-sample slot's 5:4: bars of 16 lines
// above and below. Outside the disc the picture is transparent.
TEST(ConvertPicture, PutsTransparentPixelsAndBarsOverBlack) {
    const Bytes input = Fixture("media/alpha_disc.png");
    const SlotTarget target = TargetOf("boot.mpg", testing::BootSlotSize());
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    const DecodeOutcome decoded = DecodeStill(outcome.still->bytes.data(), outcome.still->bytes.size());
    ASSERT_TRUE(decoded.still) << decoded.problem;
    const RgbImage& image = decoded.still->image;
    for (const auto& [x, y] : {std::pair{360, 8}, std::pair{10, 40}, std::pair{700, 550}}) {
        const testing::Rgb pixel = PixelAt(image, x, y);
        EXPECT_LT(pixel.r + pixel.g + pixel.b, 12) << x << "," << y;
    }
    // Centre of the 720x576 frame, inside the disc; each channel within 8 of the disc's colour.
    const testing::Rgb centre = PixelAt(image, 360, 288);
    EXPECT_NEAR(centre.r, 0x20, 8);
    EXPECT_NEAR(centre.g, 0x60, 8);
    EXPECT_NEAR(centre.b, 0xFF, 8);
}

// The 16:9 picture on the 720x576 slot, which the television shows at 4:3
// although its header codes square samples: 576 * (4/3) / (16/9) = 432
// lines, 27 whole macroblocks, placed from line 64.
TEST(ConvertPicture, LetterboxesAWidePictureOnMacroblockBorders) {
    const Bytes input = Fixture("media/hd_bars_1920x1080.png");
    const SlotTarget target = TargetOf("boot.mpg", testing::BootSlotSize());
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    const DecodeOutcome decoded = DecodeStill(outcome.still->bytes.data(), outcome.still->bytes.size());
    ASSERT_TRUE(decoded.still);
    const RgbImage& image = decoded.still->image;
    for (int y : {0, 63, 496, 575}) {
        const testing::Rgb pixel = PixelAt(image, 100, y);
        EXPECT_LT(pixel.r + pixel.g + pixel.b, 12) << "line " << y;
    }
    // Inside the picture the bars give a channel sum above 60.
    for (int y : {64, 300}) {
        const testing::Rgb pixel = PixelAt(image, 100, y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 60) << "line " << y;
    }
}

struct EnlargementCase {
    const char* name;
    const char* input;
    bool enlarged;
    // Input size before scaling, as the still reports it.
    int sourceWidth, sourceHeight;
};

class Enlargement : public ::testing::TestWithParam<EnlargementCase> {};

// A picture blown up to more than twice its size says so, with its size: its
// PSNR, against the enlarged picture, would hide that it looks soft.
TEST_P(Enlargement, SaysWhenThePictureIsBlownUpMoreThanTwice) {
    const EnlargementCase& c = GetParam();
    const Bytes input = Fixture(c.input);
    const SlotTarget target = TargetOf("boot.mpg", testing::BootSlotSize());
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    // E.g. 64x48 grows 720 / 64 = 11.25 times across, so enlarged is set; 640x480 is not.
    EXPECT_EQ(outcome.still->enlarged, c.enlarged);
    EXPECT_EQ(outcome.still->sourceWidth, c.sourceWidth);
    EXPECT_EQ(outcome.still->sourceHeight, c.sourceHeight);
}

// The boot slot is 720x576. 320x240 goes to 720x576 (2.25 times across),
// 640x480 to 720x576 (1.2 times down), 1920x1080 shrinks.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Enlargement,
    ::testing::Values(EnlargementCase{"tiny_bitmap", "media/bars_64x48.bmp", true, 64, 48},
                      EnlargementCase{"quarter_frame", "media/alpha_disc.png", true, 320, 240},
                      EnlargementCase{"vga", "media/test_card_640x480.jpg", false, 640, 480},
                      EnlargementCase{"full_hd", "media/hd_bars_1920x1080.png", false, 1920, 1080}),
    testing::CaseName());

// Noise into a small slot: no quantiser fits it, so it is blurred first.
TEST(ConvertPicture, SoftensAPictureThatNoQuantiserFitsAndSaysSo) {
    const Bytes input = Fixture("media/noise_176x144.png");
    // 2500 bytes and a 176x144 frame, the noise's own size, so no scaling smooths it before
    // coding.
    SlotTarget target = TargetOf("boot.mpg", 2500);
    target.original.width = 176;
    target.original.height = 144;
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target);
    ASSERT_TRUE(outcome.still) << outcome.problem;
    EXPECT_TRUE(outcome.still->softened);
    EXPECT_THAT(outcome.still->settings, ::testing::HasSubstr("softened"));
    ExpectFitsTheSlot(*outcome.still, target);
    // Even softened it must fill the budget: at least 2450 of 2500 bytes.
    EXPECT_GE(double(outcome.still->bytes.size()), kFullBudget * double(target.byteLimit));
    // A PSNR is still computed for the softened still.
    EXPECT_GT(outcome.still->psnr, 0);
}

}  // namespace
}  // namespace tavix::media
