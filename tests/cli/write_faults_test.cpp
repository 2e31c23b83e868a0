// The files tavix-pic writes, under real faults of the system: the command
// exits with status 1 and says what went wrong and where, and the file that
// was there before is still there byte for byte, with nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"
#include "tests/support/write_faults.h"

namespace tavix::clitest {
namespace {

namespace fs = std::filesystem;
using testing::WriteFault;

// A command that writes into the folder "outputs" of the work folder.
struct WritingCommand {
    const char* name;
    std::vector<std::string> arguments;    // {image}, {outputs} and {replacement} are filled in
    const char* firstOutput;               // the first file it writes there
    std::vector<std::string> linesBefore;  // what it says on standard error before writing
    std::vector<std::string> linesOut;     // what it says on standard output, written or not
};

void PrintTo(const WritingCommand& command, std::ostream* out) { *out << command.name; }

const WritingCommand kWritingCommands[] = {
    {"Compose", {"compose", "{image}", "--boot", "{replacement}", "-o", "{outputs}/out.bin"}, "out.bin", {},
     {"boot: {replacement} -> 10,500 / 44,877 字节, 原样使用"}},
    {"Extract", {"extract", "{image}", "{outputs}"}, "boot.mpg", {}, {}},
};

class WritingCommandTest : public ToolTest {
protected:
    void SetUp() override {
        image_ = WriteWorkFile("image.bin", OneMiBFixture().image);
        replacement_ = WriteWorkFile("replacement.mpg", testing::ReadFile(testing::FixturePath("replacement.mpg")));
        outputs_ = scratch_.Work() / "outputs";
        fs::create_directory(outputs_);
        // The user 'nobody' runs the tool in some cases. The checkout may lie
        // in a folder only its owner can enter (a home folder, /root), so
        // nobody runs a copy of the tool, on copies of the files, all in the
        // scratch folder.
        tool_ = CopyTool(scratch_.Work().parent_path());
        testing::LetOthersReach(outputs_, scratch_.Work().parent_path());
        for (const std::string& file : {image_, replacement_}) {
            fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
        }
    }

    // The text with its {image}, {outputs} and {replacement} filled in.
    std::string Filled(std::string text) const {
        const std::pair<std::string, std::string> fields[] = {
            {"{image}", image_},
            {"{outputs}", outputs_.string()},
            {"{replacement}", replacement_}};
        for (const auto& [field, value] : fields) {
            for (size_t at; (at = text.find(field)) != std::string::npos;) text.replace(at, field.size(), value);
        }
        return text;
    }

    std::vector<std::string> Arguments(const WritingCommand& command) const {
        std::vector<std::string> arguments;
        for (const std::string& argument : command.arguments) arguments.push_back(Filled(argument));
        return arguments;
    }

    std::vector<std::string> OutputNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(outputs_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::string image_;
    std::string replacement_;
    fs::path tool_;
    fs::path outputs_;
};

class ToolUnderWriteFault : public WritingCommandTest,
                            public ::testing::WithParamInterface<std::tuple<WritingCommand, WriteFault>> {};

TEST_P(ToolUnderWriteFault, ExitsOneWithTheMessageOfTheFaultAndKeepsTheOldFile) {
    const auto& [command, fault] = GetParam();
    const Bytes old = {'o', 'l', 'd'};
    const fs::path oldFile = outputs_ / command.firstOutput;

    ToolResult result;
    FolderSnapshot after;
    {
        testing::WriteFaultScope scope(fault, outputs_, [&] { testing::WriteFile(oldFile.string(), old); });
        if (!scope.Problem().empty()) GTEST_SKIP() << scope.Problem();
        result = RunCopy(tool_.string(), Arguments(command));
        scope.Lift();
        after = Snapshot(outputs_);
    }

    EXPECT_EQ(result.exitStatus, 1);
    std::vector<std::string> expected = command.linesBefore;
    const char* problem =
        fault == WriteFault::UnwritableFolder ? messages::kFileCannotOpen : messages::kFileWriteFailed;
    expected.push_back(std::string(problem) + " " + oldFile.string());
    EXPECT_EQ(Lines(result.err), expected);
    std::vector<std::string> linesOut = command.linesOut;
    for (std::string& line : linesOut) line = Filled(line);
    EXPECT_EQ(Lines(result.out), linesOut);
    EXPECT_TRUE(after == (FolderSnapshot{{command.firstOutput, old}})) << "files beside the old one, or it changed";
    EXPECT_EQ(testing::ReadFile(image_), OneMiBFixture().image);
    ExpectNoTemporaryFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Faults, ToolUnderWriteFault,
                         ::testing::Combine(::testing::ValuesIn(kWritingCommands),
                                            ::testing::Values(WriteFault::FileSizeLimit, WriteFault::UnwritableFolder,
                                                              WriteFault::FullDisk)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    testing::WriteFaultName(std::get<1>(row.param));
                         });

class ToolOverDevice : public WritingCommandTest, public ::testing::WithParamInterface<WritingCommand> {};

// A rename over a device would put a regular file in its place: a root
// user's output named /dev/null would replace the system's /dev/null. The
// name is refused before any work is done.
TEST_P(ToolOverDevice, RefusesADeviceWhereAnOutputGoesAndLeavesItADevice) {
    const fs::path device = outputs_ / GetParam().firstOutput;
    testing::MakeNullDevice(device);

    const ToolResult result = Run(Arguments(GetParam()));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(Lines(result.err),
              std::vector<std::string>{std::string(messages::kFileCannotOpen) + " " + device.string()});
    EXPECT_TRUE(testing::IsNullDevice(device));
    EXPECT_EQ(OutputNames(), std::vector<std::string>{GetParam().firstOutput});
    ExpectNoTemporaryFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolOverDevice, ::testing::ValuesIn(kWritingCommands), RowName<WritingCommand>);

}  // namespace
}  // namespace tavix::clitest
