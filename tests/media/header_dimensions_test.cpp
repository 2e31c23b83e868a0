/*
 * Checks that ReadHeaderDimensions takes width and height from the header bytes of each supported
 * kind of picture file. One parameterised case runs per fixture, named through CaseName. A second
 * test feeds real files cut short and requires no result.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/header_dimensions.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::Fixture;

// One file to check: its test name, fixture path, the kind that picks the parser, and the size
// expected.
struct DimensionCase {
    const char* name;
    const char* fixture;
    PictureFileKind kind;
    int64_t width, height;
};

class HeaderDimensions : public ::testing::TestWithParam<DimensionCase> {};

// The sizes ffmpeg was asked for when it made each file.
TEST_P(HeaderDimensions, AreReadFromTheHeaderOfEveryKindOfFile) {
    const DimensionCase& c = GetParam();
    const Bytes file = Fixture(c.fixture);
    // The kind is passed in, not detected, so each case exercises that kind's parser.
    const std::optional<PixelSize> size = ReadHeaderDimensions(c.kind, file.data(), file.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderDimensions,
    ::testing::Values(DimensionCase{"png", "media/alpha_disc.png", PictureFileKind::Png, 320, 240},
                      DimensionCase{"jpeg", "media/test_card_640x480.jpg", PictureFileKind::Jpeg, 640, 480},
                      DimensionCase{"bmp", "media/bars_64x48.bmp", PictureFileKind::Bmp, 64, 48},
                      DimensionCase{"gif", "media/test_card_160x120.gif", PictureFileKind::Gif, 160, 120},
                      DimensionCase{"tiff", "media/rgb_bands_160x120.tiff", PictureFileKind::Tiff, 160, 120},
                      DimensionCase{"webp", "media/test_card_160x120.webp", PictureFileKind::WebP, 160, 120},
                      DimensionCase{"mpeg", "boot.mpg", PictureFileKind::MpegVideo, 720, 576}),
    testing::CaseName());

// Each buffer is a prefix of a real file that stops inside the header. PNG's height starts at byte
// 20, after the 8-byte signature, IHDR's length and type, and the 4-byte width. 8 TIFF bytes hold
// only the header, whose directory offset points past the end.
TEST(HeaderDimensions, GiveNothingForAHeaderCutShort) {
    const Bytes png = Fixture("media/alpha_disc.png");
    EXPECT_FALSE(ReadHeaderDimensions(PictureFileKind::Png, png.data(), 20));
    const Bytes jpeg = Fixture("media/test_card_640x480.jpg");
    EXPECT_FALSE(ReadHeaderDimensions(PictureFileKind::Jpeg, jpeg.data(), 10));
    const Bytes tiff = Fixture("media/rgb_bands_160x120.tiff");
    EXPECT_FALSE(ReadHeaderDimensions(PictureFileKind::Tiff, tiff.data(), 8));
}

}  // namespace
}  // namespace tavix::media
