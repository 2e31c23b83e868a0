/*
 * Runs the tool's compose command on fixture flash images and checks what it writes against
 * expectations built from the reference codec and CRC, never from the tool itself. One
 * parameterised suite replaces each of the three pictures in turn, and another composes with no
 * picture named on each chip layout. Single tests cover writing over the input, a file size limit,
 * a missing temporary folder, UTF-8 paths, outputs that are pipes or links, and a coded block over
 * the chip's limit. Each test works in the ToolTest scratch folder, and most end by checking that
 * no temporary file remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "cli/tool_messages.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/json_value.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

// The same fixture the tests load with LoadFixture, so the replaced slot can be compared with
// those bytes.
std::string ReplacementPath() { return testing::FixturePath("replacement.mpg"); }

// Keeps only the names, so comparing them with an exact set catches stray or leftover files
// without reading their contents.
std::set<std::string> FileNames(const FolderSnapshot& snapshot) {
    std::set<std::string> names;
    for (const auto& entry : snapshot) names.insert(entry.first);
    return names;
}

// The parameter is the slot index 0, 1 or 2, used to index kPictureNames and the fixture's
// pictures.
class ComposeReplacing : public ToolTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ComposeReplacing, PutsTheNewPictureInItsSlotAndChangesOnlyTheBlockAndChecksums) {
    const size_t k = GetParam();
    const FixtureImage& original = OneMiBFixture();
    // The block header at h holds the decoded size at h+4 and the coded size at h+8, and the coded
    // stream starts at h+12, as DecodeBlockAt reads it.
    const uint32_t h = original.layout.blockOffset;
    const std::string image = WriteWorkFile("image.bin", original.image);
    const std::string out = WorkPath("out.bin");

    const ToolResult result =
        Run({"compose", image, std::string("--") + kPictureNames[k], ReplacementPath(), "-o", out});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, cli::tool_messages::kComposedImageWritten + out + "\n");
    ExpectNoTemporaryFilesLeft();

    const Bytes composed = testing::ReadFile(out);
    ASSERT_EQ(composed.size(), original.image.size());
    // The expected pictures are the fixture's three with slot k swapped. They are rebuilt with the
    // same tail, so the expected coded size comes from the reference encoder.
    std::array<Bytes, 3> pictures = original.pictures;
    pictures[k] = testing::LoadFixture("replacement.mpg");
    const Bytes expectedBlock = testing::MakeDecodedBlock(pictures, original.tail);
    const uint32_t codedSize = CodedSizeOf(expectedBlock);
    EXPECT_EQ(BigEndianAt(composed, h + 4), expectedBlock.size());
    EXPECT_EQ(BigEndianAt(composed, h + 8), codedSize);
    EXPECT_EQ(DecodeBlockAt(composed, h), expectedBlock);

    // Outside the block (old or new stream, whichever is longer) only the
    // trailer and the two CRC fields of the info block may change.
    const uint32_t blockEnd = h + 12 + std::max(original.codedSize, codedSize);
    // The last four bytes before mainImageEnd are the trailer CRC that ExpectedChecksums checks as
    // "trailer".
    const uint32_t trailer = original.layout.mainImageEnd - 4;
    const auto changeable = [&](uint32_t at) {
        return (at >= h && at < blockEnd) || (at >= trailer && at < trailer + 4) ||
               (at >= kImageCrcOffset && at < kImageCrcOffset + 4) || (at >= kInfoCrcOffset && at < kInfoCrcOffset + 4);
    };
    // Every byte that differs must fall in one of the four ranges. ASSERT stops at the first stray
    // byte, so the failure names a single offset in hex.
    for (uint32_t at = 0; at < composed.size(); ++at) {
        if (composed[at] != original.image[at]) {
            ASSERT_TRUE(changeable(at)) << "byte changed at " << Hex(at);
        }
    }
    for (const ExpectedChecksum& checksum : ExpectedChecksums(composed, original.layout.mainImageEnd)) {
        EXPECT_TRUE(checksum.Ok()) << checksum.name;
    }

    // Cross-checks the written image with the tool's own verify, info and extract commands.
    EXPECT_EQ(Run({"verify", out}).exitStatus, 0);

    const ToolResult info = Run({"info", "--json", out});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    const std::optional<JsonValue> json = ParseJson(info.out);
    ASSERT_TRUE(json) << info.out;
    const JsonValue& picture = (*json)["pictures"][k];
    // The slot start is fixed by kSlotStarts whatever the new picture's size; only the size field
    // follows the new file.
    EXPECT_EQ(picture["start"].Integer(), kSlotStarts[k]);
    EXPECT_EQ(picture["size"].Integer(), static_cast<int64_t>(pictures[k].size()));
    EXPECT_EQ(picture["width"].Integer(), kFixtureWidth);
    EXPECT_EQ(picture["height"].Integer(), kFixtureHeight);
    EXPECT_EQ((*json)["block"]["coded_size"].Integer(), codedSize);

    const std::string folder = WorkPath("extracted");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(Run({"extract", out, folder}).exitStatus, 0);
    // The two pictures that were not named must come out exactly as the fixture's.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(testing::ReadFile(folder + "/" + kPictureNames[i] + ".mpg"), pictures[i]) << kPictureNames[i];
    }
    EXPECT_EQ(testing::ReadFile(folder + "/block.bin"), expectedBlock);
}

// Names each instance after its slot, such as "boot", instead of its index.
std::string PictureNameOf(const ::testing::TestParamInfo<size_t>& row) { return kPictureNames[row.param]; }

INSTANTIATE_TEST_SUITE_P(EachPicture, ComposeReplacing, ::testing::Values(0u, 1u, 2u), PictureNameOf);

class ComposeOnEachLayout : public ToolTest, public ::testing::WithParamInterface<LayoutCase> {};

// With no picture option, compose must rebuild the identical image and leave only image.bin and
// out.bin in the work folder.
TEST_P(ComposeOnEachLayout, ReproducesTheImageByteForByteWhenNoPictureIsNamed) {
    const FixtureImage& fixture = GetParam().fixture();
    const std::string image = WriteWorkFile("image.bin", fixture.image);
    const std::string out = WorkPath("out.bin");

    const ToolResult result = Run({"compose", image, "-o", out});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(testing::ReadFile(out), fixture.image);
    EXPECT_EQ(FileNames(Snapshot(scratch_.Work())), (std::set<std::string>{"image.bin", "out.bin"}));
    ExpectNoTemporaryFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ComposeOnEachLayout, ::testing::ValuesIn(kLayoutCases),
                         RowName<LayoutCase>);

class ComposeCommand : public ToolTest {};

// First writes the result beside the input, then writes over the input itself. Both runs must give
// the same bytes, and only those two files may remain.
TEST_F(ComposeCommand, RewritesTheInputImageInPlace) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string beside = WorkPath("beside.bin");

    ASSERT_EQ(Run({"compose", image, "--boot", ReplacementPath(), "-o", beside}).exitStatus, 0);
    const ToolResult inPlace = Run({"compose", image, "--boot", ReplacementPath(), "-o", image});
    ASSERT_EQ(inPlace.exitStatus, 0) << inPlace.err;

    EXPECT_NE(testing::ReadFile(image), OneMiBFixture().image);
    EXPECT_EQ(testing::ReadFile(image), testing::ReadFile(beside));
    EXPECT_EQ(FileNames(Snapshot(scratch_.Work())), (std::set<std::string>{"beside.bin", "image.bin"}));
}

// As under "ulimit -f 64" in a shell: the limit must fail the write, not
// kill the tool with SIGXFSZ half-way through it.
TEST_F(ComposeCommand, KeepsTheOldOutputAndSaysSoWhenAFileSizeLimitStopsTheWrite) {
#if defined(_WIN32)
    // GTEST_SKIP returns from the test, so nothing below it runs on Windows.
    GTEST_SKIP() << "Windows has no per-process file size limit and no SIGXFSZ";
#endif
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const Bytes old = {'o', 'l', 'd'};
    const std::string out = WriteWorkFile("out.bin", old);

    // 64 KiB is far below the 1 MiB image, so the write must fail part-way and exit with status 1.
    const ToolResult result =
        RunWithFileSizeLimit({"compose", image, "--menu", ReplacementPath(), "-o", out}, 64 * 1024);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, std::string(messages::kFileWriteFailed) + " " + out + "\n");
    // The existing output must still hold its three bytes, and the file-name set shows that no
    // partial file was left beside it.
    EXPECT_EQ(testing::ReadFile(out), old);
    EXPECT_EQ(FileNames(Snapshot(scratch_.Work())), (std::set<std::string>{"image.bin", "out.bin"}));
    ExpectNoTemporaryFilesLeft();
}

// The pictures not named come from the opened image in memory: a run killed
// at any moment leaves nothing in TMPDIR, because nothing is ever put there.
TEST_F(ComposeCommand, NeedsNoTemporaryFolder) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string beside = WorkPath("beside.bin");
    ASSERT_EQ(Run({"compose", image, "--boot", ReplacementPath(), "-o", beside}).exitStatus, 0);
    // Removes the scratch temporary folder only after the first run has succeeded. The second run
    // must give the same bytes and must not create the folder again.
    std::filesystem::remove(scratch_.Temporary());

    const std::string out = WorkPath("out.bin");
    const ToolResult result = Run({"compose", image, "--boot", ReplacementPath(), "-o", out});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(testing::ReadFile(out), testing::ReadFile(beside));
    EXPECT_FALSE(std::filesystem::exists(scratch_.Temporary()));
    // The folder is recreated only after the checks, so its absence covers the whole second run.
    std::filesystem::create_directory(scratch_.Temporary());
}

TEST_F(ComposeCommand, ReadsAndWritesPathsWithSpacesAndChineseCharacters) {
    // UTF-8 text throughout, as a script hands paths over; a std::filesystem
    // path made from narrow text would not be UTF-8 on Windows.
    const std::string folder = WorkPath("固件 备份");
    std::filesystem::create_directory(PathFromUtf8(folder));
    const std::string image = folder + "/机顶盒 1M.bin";
    testing::WriteFile(image, OneMiBFixture().image);
    const std::string boot = folder + "/新 开机画面.mpg";
    testing::WriteFile(boot, testing::LoadFixture("replacement.mpg"));
    const std::string out = folder + "/合成 结果.bin";

    const ToolResult compose = Run({"compose", image, "--boot", boot, "-o", out});
    ASSERT_EQ(compose.exitStatus, 0) << compose.err;
    const std::string pictures = folder + "/画面 导出";
    std::filesystem::create_directory(PathFromUtf8(pictures));
    const ToolResult extract = Run({"extract", out, pictures});
    ASSERT_EQ(extract.exitStatus, 0) << extract.err;
    // Boot holds the new file and menu still holds the fixture's still, showing that paths were
    // both read and written correctly.
    EXPECT_EQ(testing::ReadFile(pictures + "/boot.mpg"), testing::LoadFixture("replacement.mpg"));
    EXPECT_EQ(testing::ReadFile(pictures + "/menu.mpg"), OneMiBFixture().pictures[1]);
    EXPECT_EQ(Run({"verify", out}).exitStatus, 0);
    ExpectNoTemporaryFilesLeft();
}

// A rename over a device or a pipe would put a regular file in its place: a
// root user's "-o /dev/null" would replace the system's /dev/null.
TEST_F(ComposeCommand, RefusesAnOutputThatIsNeitherARegularFileNorNew) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no named pipes in folders";
#else
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string pipe = WorkPath("pipe");
    // The named pipe is checked directly and also through a symbolic link. Both must be refused
    // with kFileCannotOpen, and each must still exist as a pipe or link afterwards.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = WorkPath("link.bin");
    std::filesystem::create_symlink(pipe, link);

    for (const std::string& out : {pipe, link}) {
        SCOPED_TRACE(out);
        const ToolResult result = Run({"compose", image, "-o", out});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, std::string(messages::kFileCannotOpen) + " " + out + "\n");
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
    EXPECT_EQ(testing::ReadFile(image), OneMiBFixture().image);
    ExpectNoTemporaryFilesLeft();
#endif
}

// Noise does not compress: a block tail of bytes that are never zero (so it
// never holds a start code), long enough that the block's stream lies between
// the two chips' limits.
Bytes BlockWithIncompressibleTail() {
    // The fixed seed 5 makes the tail, and so the block and its coded size, the same on every run.
    std::mt19937 random(5);
    Bytes tail;
    // Grows the tail by 2,048 bytes, each from 1 to 255, until the coded size reaches
    // kCodedLimit2M (0x2A000). Only that lower bound is checked here; the test asserts the upper
    // one.
    for (;;) {
        for (int i = 0; i < 2048; ++i) tail.push_back(static_cast<uint8_t>(1 + random() % 255));
        Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(), tail);
        const uint32_t codedSize = CodedSizeOf(block);
        if (codedSize >= kCodedLimit2M) return block;
    }
}

// The same block fits the 1 MiB chip's limit and overflows the 2 MiB chip's
// smaller one. Compose with no picture named lays out the block as it was.
TEST_F(ComposeCommand, RefusesAStreamOverTheCodedBlockLimitAndNamesTheExcess) {
    const Bytes block = BlockWithIncompressibleTail();
    const uint32_t codedSize = CodedSizeOf(block);
    // The block must stay under the 1 MiB chip's limit of 0x2D000, or the first half of the test
    // would fail for the wrong reason.
    ASSERT_LT(codedSize, kCodedLimit1M);

    // On the 1 MiB layout, compose must accept the block and reproduce the image unchanged.
    const Bytes small = testing::MakeImage(OneMiBLayout(), block);
    const ToolResult fits = Run({"compose", WriteWorkFile("small.bin", small), "-o", WorkPath("small_out.bin")});
    EXPECT_EQ(fits.exitStatus, 0) << fits.err;
    EXPECT_EQ(testing::ReadFile(WorkPath("small_out.bin")), small);

    const Bytes large = testing::MakeImage(TwoMiBLayout(), block);
    const std::string image = WriteWorkFile("large.bin", large);
    const Bytes old = {'o', 'l', 'd'};
    const std::string out = WriteWorkFile("large_out.bin", old);
    // The same block on the 2 MiB layout must be refused. The old output and the input must both
    // stay untouched.
    const ToolResult refused = Run({"compose", image, "-o", out});
    EXPECT_EQ(refused.exitStatus, 1);
    // The message names the excess: a coded size of 0x2A100 against 0x2A000 gives "256".
    EXPECT_EQ(refused.err, FillIn(messages::kBytesOverLimit, {std::to_string(codedSize - kCodedLimit2M)}) + "\n");
    EXPECT_EQ(testing::ReadFile(out), old);
    EXPECT_EQ(testing::ReadFile(image), large);
    ExpectNoTemporaryFilesLeft();
}

}  // namespace
}  // namespace tavix::clitest
