#include <gtest/gtest.h>

#include <string>

#include "media/slot_geometry.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

SequenceParameters Slot(int aspectRatioCode) {
    SequenceParameters slot;
    slot.width = 720;
    slot.height = 576;
    slot.mpegVersion = 2;
    slot.aspectRatioCode = aspectRatioCode;
    return slot;
}

struct PlacementCase {
    const char* name;
    int width, height;
    double sampleAspect;
    int slotAspectCode;
    PlacedArea expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheDisplayAspectWithBarsOnMacroblockBorders) {
    const PlacementCase& c = GetParam();
    const PlacedArea area = PlaceInSlot(c.width, c.height, c.sampleAspect, Slot(c.slotAspectCode));
    EXPECT_EQ(area.x, c.expected.x);
    EXPECT_EQ(area.y, c.expected.y);
    EXPECT_EQ(area.width, c.expected.width);
    EXPECT_EQ(area.height, c.expected.height);
}

// 16:9 on a 4:3 screen: 576 * (4/3) / (16/9) = 432 lines, 27 macroblock rows,
// 144 lines of bars, 64 above (72 rounded down to whole macroblocks).
// 4:3 on a 16:9 screen: 720 * (4/3) / (16/9) = 540 columns, rounded to 544.
// Square pixels on square samples at 5:4: 640x480 is 4:3, wider than 5:4.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Placement,
    ::testing::Values(PlacementCase{"hd_on_four_by_three", 1920, 1080, 1.0, 2, {0, 64, 720, 432}},
                      PlacementCase{"four_by_three_on_wide", 640, 480, 1.0, 3, {80, 0, 544, 576}},
                      PlacementCase{"same_aspect", 640, 480, 1.0, 2, {0, 0, 720, 576}},
                      PlacementCase{"square_samples_slot", 640, 480, 1.0, 1, {0, 16, 720, 544}},
                      PlacementCase{"slot_size_is_box_geometry", 720, 576, 1.0, 3, {0, 0, 720, 576}},
                      PlacementCase{"tall_picture", 100, 1000, 1.0, 2, {336, 0, 48, 576}}),
    testing::CaseName());

}  // namespace
}  // namespace tavix::media
