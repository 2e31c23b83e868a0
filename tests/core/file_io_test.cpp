#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/file_io.h"
#include "tests/core/core_test_support.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::Bytes;
using testing::TestFolder;

Bytes Counting(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

WriteResult Write(const std::string& path, const Bytes& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

class FileIoSize : public ::testing::TestWithParam<size_t> {};

TEST_P(FileIoSize, WritesTheWholeFile) {
    TestFolder folder;
    const Bytes bytes = Counting(GetParam());
    ASSERT_EQ(Write(folder.Path("out.bin"), bytes), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(folder.Path("out.bin")), bytes);
    EXPECT_THAT(folder.Names(), ElementsAre("out.bin"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileIoSize, ::testing::Values(0, 1, 4096, 0x100000, 0x200000));

TEST(FileIo, ReplacesALongerFileWithExactlyTheNewBytes) {
    TestFolder folder;
    const std::string path = folder.Write("image.bin", Counting(5000));
    const Bytes bytes(300, 0x5A);
    ASSERT_EQ(Write(path, bytes), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(path), bytes);
    EXPECT_THAT(folder.Names(), ElementsAre("image.bin"));
}

TEST(FileIo, PathInAMissingFolderCannotBeCreatedAndNothingAppears) {
    TestFolder folder;
    EXPECT_EQ(Write(folder.Path("missing/out.bin"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_FALSE(fs::exists(folder.Root() / "missing"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST(FileIo, FolderAsTargetCannotBeCreatedAndStaysAsItWas) {
    TestFolder folder;
    fs::create_directory(folder.Root() / "pictures");
    folder.Write("pictures/inside.mpg", Counting(10));
    EXPECT_EQ(Write(folder.Path("pictures"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(fs::is_directory(folder.Root() / "pictures"));
    EXPECT_EQ(testing::ReadFile(folder.Path("pictures/inside.mpg")), Counting(10));
    EXPECT_THAT(folder.Names(), ElementsAre("pictures"));
}

// Renaming over a pipe or a device would put a regular file in its place.
TEST(FileIo, PipeAsTargetCannotBeCreatedAndStaysAPipe) {
    TestFolder folder;
    const fs::path pipe = folder.Root() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, folder.Root() / "link-to-pipe");
    EXPECT_EQ(Write(pipe.string(), Counting(10)), WriteResult::CannotCreate);
    EXPECT_EQ(Write(folder.Path("link-to-pipe"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_THAT(folder.Names(), ElementsAre("link-to-pipe", "pipe"));
}

// The temporary file beside the target must fit the folder whatever the
// target's own name: 85 Chinese characters are 255 bytes, the most ext4 takes.
TEST(FileIo, TargetWithTheLongestNameTheFolderTakesIsWritten) {
    TestFolder folder;
    std::string name;
    for (int i = 0; i < 85; ++i) name += "画";
    ASSERT_EQ(name.size(), 255u);
    ASSERT_EQ(Write(folder.Path(name), Counting(100)), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(folder.Path(name)), Counting(100));
    EXPECT_THAT(folder.Names(), ElementsAre(name));
}

TEST(FileIo, NameTooLongForTheFolderCannotBeCreatedAndLeavesNothing) {
    TestFolder folder;
    EXPECT_EQ(Write(folder.Path(std::string(300, 'n')), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(FileIo, WritingThroughALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    TestFolder folder;
    fs::create_directory(folder.Root() / "real");
    const std::string target = folder.Write("real/image.bin", Counting(1000));
    fs::create_symlink(fs::path("real") / "image.bin", folder.Root() / "link.bin");

    const Bytes bytes(777, 0x33);
    ASSERT_EQ(Write(folder.Path("link.bin"), bytes), WriteResult::Written);
    EXPECT_TRUE(fs::is_symlink(folder.Root() / "link.bin"));
    EXPECT_EQ(fs::read_symlink(folder.Root() / "link.bin"), fs::path("real") / "image.bin");
    EXPECT_EQ(testing::ReadFile(target), bytes);
    EXPECT_THAT(folder.Names(), ElementsAre("link.bin", "real"));
    std::vector<std::string> real;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Root() / "real")) {
        real.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(real, ElementsAre("image.bin"));
}

class FileIoPermissions : public ::testing::TestWithParam<fs::perms> {};

TEST_P(FileIoPermissions, ReplacedFileKeepsItsPermissions) {
    TestFolder folder;
    const std::string path = folder.Write("image.bin", Counting(100));
    fs::permissions(path, GetParam(), fs::perm_options::replace);
    ASSERT_EQ(Write(path, Counting(200)), WriteResult::Written);
    EXPECT_EQ(fs::status(path).permissions(), GetParam());
    EXPECT_EQ(testing::ReadFile(path), Counting(200));
}

INSTANTIATE_TEST_SUITE_P(Modes, FileIoPermissions,
                         ::testing::Values(fs::perms::owner_read | fs::perms::owner_write,
                                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
                                           fs::perms::owner_read | fs::perms::group_read));

TEST(FileIo, PathsAreUtf8) {
    TestFolder folder;
    const std::string path = folder.Path("开机画面.mpg");
    ASSERT_EQ(Write(path, Counting(64)), WriteResult::Written);
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    ASSERT_TRUE(file);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), Counting(64));
    EXPECT_THAT(folder.Names(), ElementsAre("开机画面.mpg"));
}

}  // namespace
}  // namespace tavix
