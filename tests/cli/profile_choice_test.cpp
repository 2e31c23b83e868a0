/*
 * Checks which size profile the tool's info --json reports: the one named by --size when that
 * option is given, otherwise the one chosen from the file's length. Each row builds its image from
 * a fixture, puts the optional size option before the file name and runs the tool. The row then
 * compares the profile, image_size and coded_limit fields of the JSON output with its expected
 * values. Lengths one byte above or below the two-MiB fixture fall back to 1M.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/expected_images.h"
#include "tests/cli/json_value.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

Bytes OneMiBImage() { return OneMiBFixture().image; }
Bytes TwoMiBImage() { return TwoMiBFixture().image; }
// One byte past the two-MiB fixture: the row expects 1M, so a longer file is not taken as 2M.
Bytes TwoMiBImageAndOneByte() {
    Bytes image = TwoMiBFixture().image;
    image.push_back(0xFF);
    return image;
}
// One byte short of the two-MiB fixture, which also gives 1M.
Bytes TwoMiBImageLessOneByte() {
    Bytes image = TwoMiBFixture().image;
    image.pop_back();
    return image;
}

// makeImage is called only when the row runs, and an empty sizeOption leaves the choice to the
// file length.
struct ProfileCase {
    const char* name;
    Bytes (*makeImage)();
    std::vector<std::string> sizeOption;
    const char* profile;
    uint32_t imageSize;
    uint32_t codedLimit;
};

// Test listings show the row by its name.
void PrintTo(const ProfileCase& row, std::ostream* out) { *out << row.name; }

// The picture block lies below 1 MiB in both layouts, so every image opens
// whichever profile is applied.
const ProfileCase kProfileCases[] = {
    {"OneMiBFileIsOneMiB", OneMiBImage, {}, "1M", kImageSize1M, kCodedLimit1M},
    {"TwoMiBFileIsTwoMiB", TwoMiBImage, {}, "2M", kImageSize2M, kCodedLimit2M},
    {"FileOneByteOverTwoMiBIsOneMiB", TwoMiBImageAndOneByte, {}, "1M", kImageSize1M, kCodedLimit1M},
    {"FileOneByteUnderTwoMiBIsOneMiB", TwoMiBImageLessOneByte, {}, "1M", kImageSize1M, kCodedLimit1M},
    {"SizeOptionMakesTwoMiBFileOneMiB", TwoMiBImage, {"--size", "1M"}, "1M", kImageSize1M, kCodedLimit1M},
    {"SizeOptionMakesOneMiBFileTwoMiB", OneMiBImage, {"--size", "2M"}, "2M", kImageSize2M, kCodedLimit2M},
};

class ProfileChoice : public ToolTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileChoice, FollowsTheSizeOptionElseTheFileSize) {
    std::vector<std::string> arguments = {"info", "--json"};
    arguments.insert(arguments.end(), GetParam().sizeOption.begin(), GetParam().sizeOption.end());
    // Produces, for example, info --json --size 2M <work>/image.bin, because the option comes
    // before the file name.
    arguments.push_back(WriteWorkFile("image.bin", GetParam().makeImage()));

    const ToolResult result = Run(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::optional<JsonValue> info = ParseJson(result.out);
    ASSERT_TRUE(info) << result.out;
    // All three fields must match, so a row passes only when the limits agree with the chosen
    // profile as well as its name.
    EXPECT_EQ((*info)["profile"].String(), GetParam().profile);
    EXPECT_EQ((*info)["image_size"].Integer(), GetParam().imageSize);
    EXPECT_EQ((*info)["coded_limit"].Integer(), GetParam().codedLimit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileChoice, ::testing::ValuesIn(kProfileCases),
                         RowName<ProfileCase>);

}  // namespace
}  // namespace tavix::clitest
