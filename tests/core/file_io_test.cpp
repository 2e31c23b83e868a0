/*
 * Tests WriteFileAtomically and FileHoldsExactly. WriteFileAtomically writes the bytes to a
 * temporary file beside the target, may pass it to a check, and then renames it over the target;
 * FileHoldsExactly compares a file with a buffer. After each write the test lists the folder, to
 * prove no temporary file is left behind. On Linux, pipes and the null device as targets and the
 * faults of write_faults.h are covered as well. Each fault runs in a forked child, whose outcome
 * returns through a pipe as text that Serialised writes and Parsed reads.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#if defined(__linux__)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/file_io.h"
#include "tests/core/core_test_support.h"
#include "tests/support/write_faults.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::Bytes;
using testing::TestFolder;

// The i / 256 term moves each 256-byte run of i * 7 by one, so runs differ: byte 0 is 0, but byte
// 256 is (1792 + 1) mod 256 = 1.
Bytes Counting(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

// A write with no check before the rename.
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

// An empty file, a single byte, 4 KiB, and the two flash image sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, FileIoSize, ::testing::Values(0, 1, 4096, 0x100000, 0x200000));

// A shorter write over a 5000-byte file leaves exactly 300 bytes, so nothing of the old tail
// survives the replace.
TEST(FileIo, ReplacesALongerFileWithExactlyTheNewBytes) {
    TestFolder folder;
    const std::string path = folder.Write("image.bin", Counting(5000));
    const Bytes bytes(300, 0x5A);
    ASSERT_EQ(Write(path, bytes), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(path), bytes);
    EXPECT_THAT(folder.Names(), ElementsAre("image.bin"));
}

// The read-back: a file holds exactly the bytes, no fewer, no more, none changed.
struct ReadBackCase {
    std::string name;
    std::function<void(Bytes&)> change;  // turns the written bytes into the file's
    bool same;
};

void PrintTo(const ReadBackCase& row, std::ostream* out) { *out << row.name; }

class FileIoReadBack : public ::testing::TestWithParam<ReadBackCase> {};

// The file on disk is the written 0x30000 bytes after the row's change; 0x2FFFF is their last
// byte.
TEST_P(FileIoReadBack, ComparesEveryByteAndTheLength) {
    TestFolder folder;
    const Bytes written = Counting(0x30000);
    Bytes onDisk = written;
    GetParam().change(onDisk);
    const std::string path = folder.Write("read-back.bin", onDisk);
    EXPECT_EQ(FileHoldsExactly(path, written.data(), written.size()), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileIoReadBack,
    ::testing::Values(ReadBackCase{"Same", [](Bytes&) {}, true},
                      ReadBackCase{"FirstByteChanged", [](Bytes& b) { b[0] ^= 1; }, false},
                      ReadBackCase{"ByteInTheLastChunkChanged", [](Bytes& b) { b[0x2FFFF] ^= 0x80; }, false},
                      ReadBackCase{"ByteAtAChunkBorderChanged", [](Bytes& b) { b[0x10000] ^= 0xFF; }, false},
                      ReadBackCase{"OneByteShort", [](Bytes& b) { b.pop_back(); }, false},
                      ReadBackCase{"OneByteLonger", [](Bytes& b) { b.push_back(0xFF); }, false},
                      ReadBackCase{"Empty", [](Bytes& b) { b.clear(); }, false}),
    testing::CaseName());

// A missing file gives false rather than an error.
TEST(FileIo, MissingFileDoesNotHoldTheBytes) {
    TestFolder folder;
    const Bytes bytes = Counting(10);
    EXPECT_FALSE(FileHoldsExactly(folder.Path("missing.bin"), bytes.data(), bytes.size()));
}

// The check sees the new bytes under another name beside the target, before
// the rename; a refusal leaves the old file and no temporary one.
TEST(FileIo, CheckRunsOnTheWrittenFileBeforeTheRenameAndCanRefuseIt) {
    // The loop runs twice: the refusal first, so the accepting pass still starts from the old 5000
    // bytes. After both passes the folder holds only image.bin.
    TestFolder folder;
    const Bytes old = Counting(5000);
    const std::string path = folder.Write("image.bin", old);
    const Bytes bytes(3000, 0x5A);
    for (const bool accept : {false, true}) {
        std::string checked;
        const WriteResult result = WriteFileAtomically(path, bytes.data(), bytes.size(), [&](const std::string& written) {
            checked = written;
            EXPECT_EQ(testing::ReadFile(path), old) << "the target changed before the check";
            EXPECT_EQ(testing::ReadFile(written), bytes);
            return accept;
        });
        EXPECT_EQ(fs::path(checked).parent_path(), fs::path(path).parent_path());
        EXPECT_NE(checked, path);
        EXPECT_EQ(result, accept ? WriteResult::Written : WriteResult::CheckFailed);
        EXPECT_EQ(testing::ReadFile(path), accept ? bytes : old);
        EXPECT_THAT(folder.Names(), ElementsAre("image.bin"));
    }
}

// Nothing appears, not even the missing folder.
TEST(FileIo, PathInAMissingFolderCannotBeCreatedAndNothingAppears) {
    TestFolder folder;
    EXPECT_EQ(Write(folder.Path("missing/out.bin"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_FALSE(fs::exists(folder.Root() / "missing"));
    EXPECT_TRUE(folder.Names().empty());
}

// A folder at the target path is neither replaced nor emptied.
TEST(FileIo, FolderAsTargetCannotBeCreatedAndStaysAsItWas) {
    TestFolder folder;
    fs::create_directory(folder.Root() / "pictures");
    folder.Write("pictures/inside.mpg", Counting(10));
    EXPECT_EQ(Write(folder.Path("pictures"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(fs::is_directory(folder.Root() / "pictures"));
    EXPECT_EQ(testing::ReadFile(folder.Path("pictures/inside.mpg")), Counting(10));
    EXPECT_THAT(folder.Names(), ElementsAre("pictures"));
}

// Pipes and devices in a folder, and the faults of write_faults.h, are
// POSIX's and Linux's; Windows has neither.
#if defined(__linux__)
struct SpecialFile {
    // name titles the test case, make creates the special file at a path, and isStill checks that
    // it is still that kind of file after the writes.
    const char* name;
    void (*make)(const fs::path& path);
    bool (*isStill)(const fs::path& path);
};

void PrintTo(const SpecialFile& file, std::ostream* out) { *out << file.name; }

// ASSERT_EQ can be used here because the helper returns void; 0600 lets only the owner read and
// write.
void MakePipe(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
bool IsPipe(const fs::path& path) { return fs::is_fifo(path); }

class FileIoSpecialFile : public ::testing::TestWithParam<SpecialFile> {};

// Renaming over a pipe or a device would put a regular file in its place: a
// root user's save over /dev/null would replace the system's /dev/null.
TEST_P(FileIoSpecialFile, AsTargetCannotBeCreatedAndStaysWhatItWas) {
    // Both the special file and a link to it are refused, so a path that leads to a pipe through a
    // link is stopped too. Afterwards the folder holds just those two entries.
    TestFolder folder;
    const fs::path special = folder.Root() / "special";
    GetParam().make(special);
    fs::create_symlink(special, folder.Root() / "link-to-special");
    EXPECT_EQ(Write(special.string(), Counting(10)), WriteResult::CannotCreate);
    EXPECT_EQ(Write(folder.Path("link-to-special"), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(GetParam().isStill(special));
    EXPECT_THAT(folder.Names(), ElementsAre("link-to-special", "special"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileIoSpecialFile,
                         ::testing::Values(SpecialFile{"Pipe", MakePipe, IsPipe},
                                           SpecialFile{"NullDevice", testing::MakeNullDevice,
                                                       testing::IsNullDevice}),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

// The temporary file beside the target must fit the folder whatever the
// target's own name: 85 Chinese characters are 255 bytes, the most ext4 takes.
TEST(FileIo, TargetWithTheLongestNameTheFolderTakesIsWritten) {
    TestFolder folder;
    std::string name;
    // Each 画 takes three bytes in UTF-8: 85 × 3 = 255.
    for (int i = 0; i < 85; ++i) name += "画";
    ASSERT_EQ(name.size(), 255u);
    ASSERT_EQ(Write(folder.Path(name), Counting(100)), WriteResult::Written);
    EXPECT_EQ(testing::ReadFile(folder.Path(name)), Counting(100));
    EXPECT_THAT(folder.Names(), ElementsAre(name));
}

// A 300-byte name is longer than the folder takes, so the write fails at creation and leaves no
// file.
TEST(FileIo, NameTooLongForTheFolderCannotBeCreatedAndLeavesNothing) {
    TestFolder folder;
    EXPECT_EQ(Write(folder.Path(std::string(300, 'n')), Counting(10)), WriteResult::CannotCreate);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(FileIo, WritingThroughALinkReplacesTheFileItPointsToAndKeepsTheLink) {
    TestFolder folder;
    fs::create_directory(folder.Root() / "real");
    const std::string target = folder.Write("real/image.bin", Counting(1000));
    std::error_code linkError;
    fs::create_symlink(fs::path("real") / "image.bin", folder.Root() / "link.bin", linkError);
    // Windows lets only administrators and developer mode make links.
    if (linkError) GTEST_SKIP() << "this system made no link: " << linkError.message();

    const Bytes bytes(777, 0x33);
    // The link keeps its relative target, the file in real/ gets the new bytes, and neither folder
    // is left with a temporary file.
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

// fs::perm_options::replace sets exactly the row's modes. The third row gives the owner no write
// bit, yet the replace must go through and keep that mode.
TEST_P(FileIoPermissions, ReplacedFileKeepsItsPermissions) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows files have no owner, group and other modes, only a read-only flag";
#endif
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

#if defined(__linux__)
// Names a result in failure messages; "?" covers any value outside the enum.
const char* ResultName(WriteResult result) {
    switch (result) {
        case WriteResult::Written:
            return "Written";
        case WriteResult::CannotCreate:
            return "CannotCreate";
        case WriteResult::WriteFailed:
            return "WriteFailed";
        case WriteResult::ReadBackDiffers:
            return "ReadBackDiffers";
        case WriteResult::CheckFailed:
            return "CheckFailed";
    }
    return "?";
}

// What a write under a fault did, seen from inside the fault.
struct FaultOutcome {
    std::string problem;  // why the fault could not be made: the test is skipped
    WriteResult result = WriteResult::Written;
    std::vector<std::string> names;  // everything in the target's folder afterwards
    Bytes oldFile;                   // the old file afterwards
};

// The layout is the problem, the result as an integer, the number of names, one name per line, and
// then the old file's raw bytes up to the end. Those bytes come last because they can hold
// newlines, but the problem and the names must hold none, or Parsed would read the wrong lines.
std::string Serialised(const FaultOutcome& outcome) {
    std::string text = outcome.problem + "\n" + std::to_string(static_cast<int>(outcome.result)) + "\n" +
                       std::to_string(outcome.names.size()) + "\n";
    for (const std::string& name : outcome.names) text += name + "\n";
    return text + std::string(outcome.oldFile.begin(), outcome.oldFile.end());
}

// Reads back the layout Serialised writes. std::stoi and std::stoul throw on a malformed count or
// result line.
FaultOutcome Parsed(const std::string& text) {
    std::istringstream in(text);
    FaultOutcome outcome;
    std::string line;
    std::getline(in, outcome.problem);
    std::getline(in, line);
    outcome.result = static_cast<WriteResult>(std::stoi(line));
    std::getline(in, line);
    outcome.names.resize(std::stoul(line));
    for (std::string& name : outcome.names) std::getline(in, name);
    outcome.oldFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

// The fault (a user switch, a file size limit, a mount namespace) is made in
// a child process, so that nothing of it can outlive the test in this one;
// the outcome comes back through a pipe, a failure as the exit status.
::testing::AssertionResult RunInChildProcess(const std::function<FaultOutcome()>& body, FaultOutcome& outcome) {
    int channel[2];
    if (pipe(channel) != 0) return ::testing::AssertionFailure() << "pipe failed";
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    // The child closes the pipe's read end and sends text in a loop, since write may take fewer
    // bytes than asked. A failed write exits with 3; a thrown exception sends its message and
    // exits with 2. _exit leaves without running the child's copies of exit handlers.
    if (child == 0) {
        close(channel[0]);
        int status = 0;
        std::string text;
        try {
            text = Serialised(body());
        } catch (const std::exception& error) {
            text = error.what();
            status = 2;
        }
        for (size_t at = 0; at < text.size();) {
            const ssize_t written = write(channel[1], text.data() + at, text.size() - at);
            if (written <= 0) _exit(3);
            at += static_cast<size_t>(written);
        }
        _exit(status);
    }
    // The parent must close its own write end; otherwise read would never see end-of-file, since
    // the pipe would still have a writer.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid failed";
    // A non-zero exit or death by a signal fails the assertion, and the child's text (the
    // exception message) is shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return ::testing::AssertionFailure() << "the child process failed with status " << status << ": " << text;
    }
    outcome = Parsed(text);
    return ::testing::AssertionSuccess();
}

struct FaultCase {
    testing::WriteFault fault;
    WriteResult expected;
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << testing::WriteFaultName(row.fault); }

class FileIoUnderFault : public ::testing::TestWithParam<FaultCase> {};

// The old file is 4096 bytes and is written through the callback handed to WriteFaultScope; the
// write then tries to put 1 MiB over it under the fault. A non-empty problem means the fault could
// not be made, and the test is skipped.
TEST_P(FileIoUnderFault, ReportsTheFaultAndLeavesTheOldFileAndNoTemporaryFile) {
    TestFolder folder;
    const fs::path target = folder.Root() / "target";
    fs::create_directory(target);
    testing::LetOthersReach(target, folder.Root().parent_path());
    const std::string oldPath = (target / "old.bin").string();
    const Bytes old = Counting(4096);

    FaultOutcome outcome;
    ASSERT_TRUE(RunInChildProcess(
        [&] {
            FaultOutcome seen;
            testing::WriteFaultScope scope(GetParam().fault, target, [&] { testing::WriteFile(oldPath, old); });
            seen.problem = scope.Problem();
            if (!seen.problem.empty()) return seen;
            seen.result = Write(oldPath, Counting(0x100000));
            // The fault is lifted before the folder is listed and the old file read, so those
            // checks see the files as the write left them.
            scope.Lift();
            for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
                seen.names.push_back(entry.path().filename().string());
            }
            std::sort(seen.names.begin(), seen.names.end());
            seen.oldFile = testing::ReadFile(oldPath);
            return seen;
        },
        outcome));
    if (!outcome.problem.empty()) GTEST_SKIP() << outcome.problem;
    EXPECT_EQ(outcome.result, GetParam().expected) << "the write said " << ResultName(outcome.result);
    EXPECT_TRUE(outcome.oldFile == old) << "the old file changed: " << outcome.oldFile.size() << " bytes";
    EXPECT_THAT(outcome.names, ElementsAre("old.bin"));
}

// A file size limit and a full disk fail while writing, while an unwritable folder fails when
// creating the temporary file.
INSTANTIATE_TEST_SUITE_P(
    Faults, FileIoUnderFault,
    ::testing::Values(FaultCase{testing::WriteFault::FileSizeLimit, WriteResult::WriteFailed},
                      FaultCase{testing::WriteFault::UnwritableFolder, WriteResult::CannotCreate},
                      FaultCase{testing::WriteFault::FullDisk, WriteResult::WriteFailed}),
    [](const auto& row) { return std::string(testing::WriteFaultName(row.param.fault)); });
#endif

TEST(FileIo, PathsAreUtf8) {
    TestFolder folder;
    const std::string path = folder.Path("开机画面.mpg");
    ASSERT_EQ(Write(path, Counting(64)), WriteResult::Written);
    // PathFromUtf8 turns the UTF-8 string into a path std::ifstream can open; reading the file
    // through it shows the write used the same name.
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    ASSERT_TRUE(file);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), Counting(64));
    EXPECT_THAT(folder.Names(), ElementsAre("开机画面.mpg"));
}

}  // namespace
}  // namespace tavix
