/*
 * Feeds ConvertPicture one bad input per case and checks that it makes no still and returns
 * exactly the message that the messages functions build for that case, always naming the picture.
 * Each case pairs an input factory with limits, a target still, a chroma format and a function
 * that builds the expected text from the same limits and the input's size. The test and the
 * converter therefore format the message the same way. Cases marked damaged must also carry a
 * non-empty detail, and all others must leave it empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/media_messages.h"
#include "media/still_converter.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;
using testing::TargetOf;

// A non-ASCII name, so the closing check shows that the message keeps the name as it was given.
constexpr const char kName[] = "菜单背景";

// A PNG whose header claims a size: nothing past the header is read.
Bytes PngClaiming(uint32_t width, uint32_t height) {
    Bytes png = Fixture("media/alpha_disc.png");
    for (int i = 0; i < 4; ++i) {
        // Bytes 16 to 19 take the width and bytes 20 to 23 the height, most significant byte
        // first, as PNG stores them: width 20000 (0x4E20) gives 00 00 4E 20.
        png[size_t(16 + i)] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[size_t(20 + i)] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

struct RefusalCase {
    const char* name;
    // A factory, so each case builds its bytes only when it runs.
    Bytes (*input)();
    InputLimits limits;
    const char* targetStill;
    int chromaFormat;            // of the target, to make it one the encoder cannot make
    // Gets the input's size because FileTooLarge takes it.
    std::string (*expected)(const InputLimits&, size_t inputSize);
    bool damaged;                // the message ends with FFmpeg's words: compare up to them
};

Bytes NoBytes() { return {}; }
Bytes Text() {
    const std::string text = "这不是图片 / not a picture\n";
    return Bytes(text.begin(), text.end());
}
Bytes Png() { return Fixture("media/alpha_disc.png"); }
Bytes HugePng() { return PngClaiming(20000, 20000); }
Bytes WidePng() { return PngClaiming(20000, 10); }
Bytes SoundOnly() { return Fixture("media/sound_only.ts"); }
Bytes Mpeg4() { return Fixture("media/mpeg4_transport_stream.ts"); }
Bytes CutPng() { return Fixture("media/cut_short.png"); }
Bytes CutJpeg() { return Fixture("media/cut_short.jpg"); }
Bytes CutStill() { return Fixture("media/cut_short_still.m2v"); }

constexpr InputLimits kDefault{};
// A 1000-byte limit, which alpha_disc.png must exceed for the size case to be refused.
constexpr InputLimits kSmallFiles{1000, kDefault.maxDimension, kDefault.maxPixels};
// 50,000 pixels: the 320 by 240 disc has 76,800 pixels, so it is refused on its pixel count.
constexpr InputLimits kFewPixels{kDefault.maxFileBytes, kDefault.maxDimension, 50'000};

std::string Empty(const InputLimits&, size_t) { return messages::EmptyFile(kName); }
std::string TooLarge(const InputLimits& limits, size_t size) { return messages::FileTooLarge(kName, size, limits); }
std::string Unsupported(const InputLimits&, size_t) { return messages::UnsupportedFile(kName); }
// 20000 by 20000 is 400,000,000 pixels, all read from the forged header.
std::string Huge(const InputLimits& limits, size_t) { return messages::TooManyPixels(kName, 20000, 20000, limits); }
std::string Wide(const InputLimits& limits, size_t) { return messages::TooManyPixels(kName, 20000, 10, limits); }
std::string Disc(const InputLimits& limits, size_t) { return messages::TooManyPixels(kName, 320, 240, limits); }
std::string NoPicture(const InputLimits&, size_t) { return messages::NoPictureInFile(kName); }
std::string Mpeg4Video(const InputLimits&, size_t) { return messages::UnsupportedVideo(kName, "mpeg4"); }
std::string Damaged(const InputLimits&, size_t) { return messages::DamagedFile(kName); }
std::string FourFourFour(const InputLimits&, size_t) { return messages::OriginalChroma(kName, "4:4:4"); }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesThePictureAndSaysWhatWouldWork) {
    const RefusalCase& c = GetParam();
    const Bytes input = c.input();
    SlotTarget target = TargetOf(c.targetStill, testing::MenuSlotSize(), kName);
    // Every case but the last keeps format 1; the last sets 3 and expects the 4:4:4 message.
    target.original.chromaFormat = c.chromaFormat;
    const ConvertOutcome outcome = ConvertPicture(input.data(), input.size(), target, c.limits);
    EXPECT_FALSE(outcome.still);
    // Built from the case's limits and the actual input size, so the comparison is exact text
    // against exact text.
    const std::string expected = c.expected(c.limits, input.size());
    EXPECT_EQ(outcome.problem, expected);
    // FFmpeg's own words, in English, stay out of the message and go with it
    // for those who ask for them.
    EXPECT_EQ(outcome.detail.empty(), !c.damaged) << outcome.detail;
    EXPECT_NE(outcome.problem.find(kName), std::string::npos) << "the message names the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    ::testing::Values(RefusalCase{"empty_file", NoBytes, kDefault, "menu.mpg", 1, Empty, false},
                      RefusalCase{"file_above_the_size_limit", Png, kSmallFiles, "menu.mpg", 1, TooLarge, false},
                      RefusalCase{"text_file", Text, kDefault, "menu.mpg", 1, Unsupported, false},
                      RefusalCase{"header_claims_400_megapixels", HugePng, kDefault, "menu.mpg", 1, Huge, false},
                      RefusalCase{"header_claims_20000_columns", WidePng, kDefault, "menu.mpg", 1, Wide, false},
                      RefusalCase{"more_pixels_than_allowed", Png, kFewPixels, "menu.mpg", 1, Disc, false},
                      RefusalCase{"sound_only", SoundOnly, kDefault, "menu.mpg", 1, NoPicture, false},
                      RefusalCase{"mpeg4_video", Mpeg4, kDefault, "menu.mpg", 1, Mpeg4Video, false},
                      RefusalCase{"png_cut_short", CutPng, kDefault, "menu.mpg", 1, Damaged, true},
                      RefusalCase{"jpeg_cut_short", CutJpeg, kDefault, "menu.mpg", 1, Damaged, true},
                      RefusalCase{"still_cut_short", CutStill, kDefault, "menu.mpg", 1, Damaged, true},
                      RefusalCase{"original_in_444", Png, kDefault, "menu.mpg", 3, FourFourFour, false}),
    testing::CaseName());

}  // namespace
}  // namespace tavix::media
