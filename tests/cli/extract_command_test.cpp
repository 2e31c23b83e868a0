/*
 * Runs the tool's extract command on fixture images and checks the folder it writes. For each
 * layout in kLayoutCases, the folder must end up holding exactly the three pictures, as .mpg files
 * named by kPictureNames, plus block.bin with the decoded block. The other tests cover two more
 * cases. Extracting over an earlier extract must replace the old file whole. If one of the four
 * names is already a folder, nothing is written and a single message names the blocked path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

class ExtractOnEachLayout : public ToolTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ExtractOnEachLayout, WritesTheFixturePicturesAndTheWholeDecodedBlock) {
    const FixtureImage& fixture = GetParam().fixture();
    const std::string image = WriteWorkFile("image.bin", fixture.image);
    const std::string folder = WorkPath("pictures");
    // The target folder must already exist, because extracting into a missing folder is a separate
    // failure case.
    std::filesystem::create_directory(folder);

    const ToolResult result = Run({"extract", image, folder});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");

    const FolderSnapshot written = Snapshot(folder);
    ASSERT_EQ(written.size(), 4u) << "only the four files, no temporary ones";
    // Only the first three names of kPictureNames are checked here, each with .mpg added and
    // compared byte for byte.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(written.at(std::string(kPictureNames[k]) + ".mpg"), fixture.pictures[k]) << kPictureNames[k];
    }
    EXPECT_EQ(written.at("block.bin"), fixture.decodedBlock);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExtractOnEachLayout, ::testing::ValuesIn(kLayoutCases),
                         RowName<LayoutCase>);

class ExtractCommand : public ToolTest {};

TEST_F(ExtractCommand, ReplacesFilesLeftByAnEarlierExtract) {
    const FixtureImage& fixture = OneMiBFixture();
    const std::string image = WriteWorkFile("image.bin", fixture.image);
    WriteWorkFile("boot.mpg", Bytes(100000, 0xAB));  // longer than the picture: nothing may remain of it

    // The work folder itself is the target, so the earlier boot.mpg sits exactly where the first
    // picture goes. The check below then needs its bytes to equal the picture, not just begin with
    // it.
    const ToolResult result = Run({"extract", image, scratch_.Work().string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(testing::ReadFile(WorkPath("boot.mpg")), fixture.pictures[0]);
}

TEST_F(ExtractCommand, WritesNothingWhenOneOfTheFourNamesIsTakenByAFolder) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string folder = WorkPath("pictures");
    // block.bin becomes a directory, so opening it for writing fails. boot.mpg holds three old
    // bytes, which show that no picture was written before the failure was found.
    std::filesystem::create_directories(folder + "/block.bin");
    const Bytes old = {'o', 'l', 'd'};
    testing::WriteFile(folder + "/boot.mpg", old);

    const ToolResult result = Run({"extract", image, folder});
    EXPECT_EQ(result.exitStatus, 1);
    // The tool names the file as the system joins paths.
    const std::string blocked = (std::filesystem::path(folder) / "block.bin").string();
    EXPECT_EQ(result.err, std::string(messages::kFileCannotOpen) + " " + blocked + "\n");
    // A snapshot lists a folder with a trailing slash and no bytes, and boot.mpg must still hold
    // its old three bytes.
    EXPECT_EQ(Snapshot(folder), (FolderSnapshot{{"block.bin/", {}}, {"boot.mpg", old}}));
}

}  // namespace
}  // namespace tavix::clitest
