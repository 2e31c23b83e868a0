// The program's icon at the sizes each DPI asks for: its pixel art kept
// sharp where a size is a whole multiple of it, resampled smoothly elsewhere.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "platform/icon_data.h"
#include "platform/win_app.h"
#include "res/resource.h"

namespace {

const AfxIcon& ProgramIcon() { return *AfxGetApp()->LoadIcon(IDR_MAINFRAME); }

TEST(ProgramIcon, DoubledEachPixelBecomesASquareOfFour) {
    const wxImage& drawn = ProgramIcon().image;
    ASSERT_EQ(drawn.GetSize(), wxSize(32, 32));
    const wxImage doubled = afx::IconOfSize(ProgramIcon(), 64).ConvertToImage();
    ASSERT_EQ(doubled.GetSize(), wxSize(64, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(doubled.GetRed(x, y), drawn.GetRed(x / 2, y / 2)) << x << "," << y;
            ASSERT_EQ(doubled.GetGreen(x, y), drawn.GetGreen(x / 2, y / 2)) << x << "," << y;
            ASSERT_EQ(doubled.GetBlue(x, y), drawn.GetBlue(x / 2, y / 2)) << x << "," << y;
        }
    }
}

// Each pixel of the half-size icon is the mean of the four it covers, not
// one of them picked out; the test takes squares the icon fills.
TEST(ProgramIcon, HalvedEachPixelIsTheMeanOfTheFourItCovers) {
    const wxImage& drawn = ProgramIcon().image;
    const wxImage halved = afx::IconOfSize(ProgramIcon(), 16).ConvertToImage();
    ASSERT_EQ(halved.GetSize(), wxSize(16, 16));
    int opaqueSquares = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int alpha = drawn.GetAlpha(2 * x, 2 * y) + drawn.GetAlpha(2 * x + 1, 2 * y) +
                              drawn.GetAlpha(2 * x, 2 * y + 1) + drawn.GetAlpha(2 * x + 1, 2 * y + 1);
            if (alpha != 4 * wxALPHA_OPAQUE) continue;
            ++opaqueSquares;
            const auto mean = [&](unsigned char (wxImage::*channel)(int, int) const) {
                return ((drawn.*channel)(2 * x, 2 * y) + (drawn.*channel)(2 * x + 1, 2 * y) +
                        (drawn.*channel)(2 * x, 2 * y + 1) + (drawn.*channel)(2 * x + 1, 2 * y + 1)) / 4.0;
            };
            EXPECT_NEAR(halved.GetRed(x, y), mean(&wxImage::GetRed), 2.0) << x << "," << y;
            EXPECT_NEAR(halved.GetGreen(x, y), mean(&wxImage::GetGreen), 2.0) << x << "," << y;
            EXPECT_NEAR(halved.GetBlue(x, y), mean(&wxImage::GetBlue), 2.0) << x << "," << y;
        }
    }
    EXPECT_GT(opaqueSquares, 64);
}

}  // namespace
