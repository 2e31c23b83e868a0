/*
 * Checks PlaceInSlot, which fits a picture of a given size and sample aspect into a slot frame
 * described by SequenceParameters, shown on a 4:3 or 16:9 screen. It returns the source rectangle
 * to take and the frame rectangle to fill. With Bars, the placed area shrinks and is centred; with
 * Fill, the source is cropped to the screen's shape; with Stretch, both are used whole.
 * IsMuchEnlarged is checked on ready-made placements.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/slot_geometry.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

// Only size, MPEG version and aspect code are set; the other fields keep their defaults.
SequenceParameters Slot(int width, int height, int aspectRatioCode) {
    SequenceParameters slot;
    slot.width = width;
    slot.height = height;
    slot.mpegVersion = 2;
    slot.aspectRatioCode = aspectRatioCode;
    return slot;
}

constexpr ScreenShape kNarrow = ScreenShape::FourByThree;
constexpr ScreenShape kWide = ScreenShape::SixteenByNine;

struct PlacementCase {
    const char* name;
    int width, height;
    double sampleAspect;
    SequenceParameters slot;
    ScreenShape screen;
    PictureFit fit;
    SourceArea source;  // what is taken from the picture
    PlacedArea area;    // where it goes in the frame
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, FitsThePictureToTheScreenWithEdgesOnMacroblockBorders) {
    const PlacementCase& c = GetParam();
    // A 100x1000 picture with bars needs 720 * 0.1 / (4/3) = 54 columns, which round to 48, placed
    // at (720 - 48) / 2 = 336. Filled, it keeps 100 / (4/3) = 75 lines from row 462. CIF with
    // 16/11 samples is 512/288 wide, so Fill keeps 288 * (4/3) / (16/11) = 264 columns from x =
    // 44. A 700x520 picture would take 570.5 lines under bars, within half a macroblock of 576, so
    // it is taken whole.
    const SlotPlacement placed = PlaceInSlot(c.width, c.height, c.sampleAspect, c.slot, c.screen, c.fit);
    EXPECT_EQ(placed.source.x, c.source.x);
    EXPECT_EQ(placed.source.y, c.source.y);
    EXPECT_EQ(placed.source.width, c.source.width);
    EXPECT_EQ(placed.source.height, c.source.height);
    // Offsets round down to macroblock borders. Five-by-four bars leave (720 - 672) / 2 = 24
    // columns and are placed at 16, and 544 columns leave 88 and are placed at 80.
    EXPECT_EQ(placed.area.x, c.area.x);
    EXPECT_EQ(placed.area.y, c.area.y);
    EXPECT_EQ(placed.area.width, c.area.width);
    EXPECT_EQ(placed.area.height, c.area.height);
}

const SequenceParameters kPal = Slot(720, 576, 1);      // square samples coded, shown 4:3 all the same
const SequenceParameters kPal43 = Slot(720, 576, 2);
// Code 3 on a 4:3 screen gives a VGA picture the same 544 columns at 80 as code 1 on a 16:9
// screen.
const SequenceParameters kPalWide = Slot(720, 576, 3);
// VGA with bars in this 16:9 slot takes 720 * (4/3) = 960 of its 1280 columns, placed at 160. The
// same result holds on either screen shape.
const SequenceParameters kHd = Slot(1280, 720, 1);      // square samples: 16:9 by its size

// Bars: 16:9 on a 4:3 screen is 576 * (4/3) / (16/9) = 432 lines, 27
// macroblock rows, 144 lines of bars, 64 above (72 rounded down to whole
// macroblocks). 4:3 on a 16:9 screen: 720 * (4/3) / (16/9) = 540 columns,
// rounded to 544, 80 to the left. 5:4 on 4:3: 675 columns, rounded to 672.
// Fill keeps the middle of the picture in the screen's shape: 1920 * (4/3) /
// (16/9) = 1440 columns of a 1920x1080 picture, 480 * (4/3) / (16/9) = 360
// lines of a 640x480 one, 1024 * (5/4) / (4/3) = 960 lines of a 1280x1024.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Placement,
    ::testing::Values(
        PlacementCase{"hd_with_bars", 1920, 1080, 1.0, kPal43, kNarrow, PictureFit::Bars, {0, 0, 1920, 1080}, {0, 64, 720, 432}},
        PlacementCase{"hd_with_bars_under_a_square_samples_code", 1920, 1080, 1.0, kPal, kNarrow, PictureFit::Bars, {0, 0, 1920, 1080}, {0, 64, 720, 432}},
        PlacementCase{"hd_filled", 1920, 1080, 1.0, kPal, kNarrow, PictureFit::Fill, {240, 0, 1440, 1080}, {0, 0, 720, 576}},
        PlacementCase{"hd_stretched", 1920, 1080, 1.0, kPal, kNarrow, PictureFit::Stretch, {0, 0, 1920, 1080}, {0, 0, 720, 576}},
        PlacementCase{"hd_on_a_wide_screen_is_its_shape", 1920, 1080, 1.0, kPal43, kWide, PictureFit::Fill, {0, 0, 1920, 1080}, {0, 0, 720, 576}},
        PlacementCase{"xga_fills_a_square_samples_slot", 1024, 768, 1.0, kPal, kNarrow, PictureFit::Bars, {0, 0, 1024, 768}, {0, 0, 720, 576}},
        PlacementCase{"vga_is_the_screens_shape_whatever_the_fit", 640, 480, 1.0, kPal, kNarrow, PictureFit::Fill, {0, 0, 640, 480}, {0, 0, 720, 576}},
        PlacementCase{"vga_with_bars_on_a_wide_screen", 640, 480, 1.0, kPal, kWide, PictureFit::Bars, {0, 0, 640, 480}, {80, 0, 544, 576}},
        PlacementCase{"vga_with_bars_under_a_wide_code", 640, 480, 1.0, kPalWide, kNarrow, PictureFit::Bars, {0, 0, 640, 480}, {80, 0, 544, 576}},
        PlacementCase{"vga_filled_on_a_wide_screen", 640, 480, 1.0, kPal, kWide, PictureFit::Fill, {0, 60, 640, 360}, {0, 0, 720, 576}},
        PlacementCase{"vga_stretched_on_a_wide_screen", 640, 480, 1.0, kPal, kWide, PictureFit::Stretch, {0, 0, 640, 480}, {0, 0, 720, 576}},
        PlacementCase{"five_by_four_with_bars", 1280, 1024, 1.0, kPal, kNarrow, PictureFit::Bars, {0, 0, 1280, 1024}, {16, 0, 672, 576}},
        PlacementCase{"five_by_four_filled", 1280, 1024, 1.0, kPal, kNarrow, PictureFit::Fill, {0, 32, 1280, 960}, {0, 0, 720, 576}},
        PlacementCase{"within_half_a_macroblock_of_the_shape", 700, 520, 1.0, kPal, kNarrow, PictureFit::Fill, {0, 0, 700, 520}, {0, 0, 720, 576}},
        PlacementCase{"wide_samples_make_a_cif_picture_wide", 352, 288, 16.0 / 11.0, kPal, kNarrow, PictureFit::Fill, {44, 0, 264, 288}, {0, 0, 720, 576}},
        PlacementCase{"tall_picture_with_bars", 100, 1000, 1.0, kPal43, kNarrow, PictureFit::Bars, {0, 0, 100, 1000}, {336, 0, 48, 576}},
        PlacementCase{"tall_picture_filled", 100, 1000, 1.0, kPal43, kNarrow, PictureFit::Fill, {0, 462, 100, 75}, {0, 0, 720, 576}},
        PlacementCase{"frame_size_with_bars", 720, 576, 1.0, kPalWide, kNarrow, PictureFit::Bars, {0, 0, 720, 576}, {0, 0, 720, 576}},
        PlacementCase{"frame_size_filled", 720, 576, 1.0, kPal, kWide, PictureFit::Fill, {0, 0, 720, 576}, {0, 0, 720, 576}},
        PlacementCase{"frame_size_stretched", 720, 576, 1.0, kPal, kNarrow, PictureFit::Stretch, {0, 0, 720, 576}, {0, 0, 720, 576}},
        PlacementCase{"vga_on_hd_with_bars", 640, 480, 1.0, kHd, kNarrow, PictureFit::Bars, {0, 0, 640, 480}, {160, 0, 960, 720}},
        PlacementCase{"hd_slot_ignores_the_screen", 640, 480, 1.0, kHd, kWide, PictureFit::Bars, {0, 0, 640, 480}, {160, 0, 960, 720}}),
    testing::CaseName());

struct EnlargedCase {
    const char* name;
    SlotPlacement placement;
    bool muchEnlarged;
};

class MuchEnlarged : public ::testing::TestWithParam<EnlargedCase> {};

TEST_P(MuchEnlarged, OnlyPastTwiceTheSizeAcrossOrDown) {
    // Enlargement is measured on each axis as placed size over source size, and going past 2 on
    // either one counts. 720 / 359 is just over 2. A 300-wide source gives 720 / 300 = 2.4,
    // whatever its x offset, even though its 600 lines shrink to 576.
    EXPECT_EQ(IsMuchEnlarged(GetParam().placement), GetParam().muchEnlarged);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MuchEnlarged,
    ::testing::Values(EnlargedCase{"exactly_twice", {{0, 0, 360, 288}, {0, 0, 720, 576}}, false},
                      EnlargedCase{"past_twice_across", {{0, 0, 359, 288}, {0, 0, 720, 576}}, true},
                      EnlargedCase{"past_twice_down", {{0, 0, 360, 287}, {0, 0, 720, 576}}, true},
                      EnlargedCase{"cut_part_counts", {{100, 0, 300, 600}, {0, 0, 720, 576}}, true},
                      EnlargedCase{"shrunk", {{0, 0, 1920, 1080}, {0, 64, 720, 432}}, false}),
    testing::CaseName());

}  // namespace
}  // namespace tavix::media
