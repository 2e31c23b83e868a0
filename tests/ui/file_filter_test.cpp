// Windows file dialog filters, turned into wxWidgets wildcards.
#include <gtest/gtest.h>

#include "platform/file_filter.h"

namespace afx {
namespace {

// One row gives the filter, whether the platform's "*.*" matches every file, and the wildcard
// expected from it.
struct FilterCase {
    const char* filter;
    bool starDotStarMatchesAll;
    const char* wildcard;
};

class WildcardFromFilterTest : public ::testing::TestWithParam<FilterCase> {};

// Going by the rows, the closing '|' is dropped, and where "*.*" does not match every file each
// "*.*" pattern becomes "*" while a "*.*" label stays; "Pictures|*.mpg;*.*|" gives
// "Pictures|*.mpg;*".
TEST_P(WildcardFromFilterTest, DropsTheClosingBarAndWritesAllFilesAsThePlatformMatchesThem) {
    EXPECT_EQ(WildcardFromFilter(GetParam().filter, GetParam().starDotStarMatchesAll), GetParam().wildcard);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, WildcardFromFilterTest,
    ::testing::Values(FilterCase{"*.bin|*.bin|*.*|*.*|", false, "*.bin|*.bin|*.*|*"},
                      FilterCase{"*.mpg|*.mpg|*.*|*.*|", false, "*.mpg|*.mpg|*.*|*"},
                      FilterCase{"*.bin|*.bin|*.*|*.*|", true, "*.bin|*.bin|*.*|*.*"},
                      FilterCase{"Pictures|*.mpg;*.*|", false, "Pictures|*.mpg;*"},
                      FilterCase{"所有支持的画面|*.mpg;*.png|图片|*.png;*.jpg|*.*|*.*|", false,
                                 "所有支持的画面|*.mpg;*.png|图片|*.png;*.jpg|*.*|*"},
                      FilterCase{"", false, ""}));

// Text with no dot comes back whole, and an empty default gives an empty extension.
TEST(ExtensionFromDefault, TakesTheTextAfterTheLastDot) {
    EXPECT_EQ(ExtensionFromDefault("*.bin"), "bin");
    EXPECT_EQ(ExtensionFromDefault(".mpg"), "mpg");
    EXPECT_EQ(ExtensionFromDefault("mpg"), "mpg");
    EXPECT_EQ(ExtensionFromDefault(""), "");
}

}  // namespace
}  // namespace afx
