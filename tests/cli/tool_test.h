// The base of the command-line tests: the built tavix-pic run as a script
// would run it, in a fresh scratch folder per test, with its TMPDIR inside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/image_builder.h"

namespace tavix::clitest {

struct ToolResult {
    int exitStatus = -1;  // 128 + signal number when the tool was killed
    std::string out;      // standard output
    std::string err;      // standard error
};

struct ToolEnvironment {
    std::string workingFolder;                // where relative names lead
    std::string temporaryFolder;              // TMPDIR of the tool
    std::optional<uint64_t> fileSizeLimit;    // RLIMIT_FSIZE in bytes: larger writes fail
    const char* standardOutput = nullptr;     // a file instead of the pipe, e.g. /dev/full
    std::string toolPath;                     // a copy of the tool to run; empty: the built one
    std::vector<std::string> variables;       // "NAME=VALUE" for the tool, in place of ours of that name
};

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolEnvironment& environment);

// "work" for the images and outputs, "tmp" as the tool's TMPDIR, so that a
// test can see every file the tool leaves behind.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& Work() const { return work_; }
    const std::filesystem::path& Temporary() const { return temporary_; }
    std::string WorkPath(const std::string& name) const { return (work_ / name).string(); }

private:
    std::filesystem::path root_;
    std::filesystem::path work_;
    std::filesystem::path temporary_;
};

// Every file below a folder, by relative path, with its bytes; folders appear
// with empty content and a trailing "/".
using FolderSnapshot = std::map<std::string, testing::Bytes>;
FolderSnapshot Snapshot(const std::filesystem::path& folder);

// Copies the built tool into `folder`/bin (and the media module it loads into
// `folder`/lib/tavix, unless told not to), readable and runnable by anyone;
// gives the copy's path.
enum class MediaModule { Copied, Left };
std::filesystem::path CopyTool(const std::filesystem::path& folder, MediaModule module = MediaModule::Copied);

// The text split at line ends; a last line without its "\n" counts too.
std::vector<std::string> Lines(const std::string& text);

// Names the instances of a table-driven test after the rows' `name`.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

class ToolTest : public ::testing::Test {
protected:
    ToolResult Run(const std::vector<std::string>& arguments) const { return RunTool(arguments, Environment()); }
    ToolResult RunCopy(const std::string& toolPath, const std::vector<std::string>& arguments) const {
        ToolEnvironment environment = Environment();
        environment.toolPath = toolPath;
        return RunTool(arguments, environment);
    }
    ToolResult RunWithFileSizeLimit(const std::vector<std::string>& arguments, uint64_t limit) const {
        ToolEnvironment environment = Environment();
        environment.fileSizeLimit = limit;
        return RunTool(arguments, environment);
    }
    ToolResult RunWithVariables(const std::vector<std::string>& arguments, std::vector<std::string> variables) const {
        ToolEnvironment environment = Environment();
        environment.variables = std::move(variables);
        return RunTool(arguments, environment);
    }
    ToolResult RunWithStandardOutput(const std::vector<std::string>& arguments, const char* file) const {
        ToolEnvironment environment = Environment();
        environment.standardOutput = file;
        return RunTool(arguments, environment);
    }
    std::string WorkPath(const std::string& name) const { return scratch_.WorkPath(name); }
    std::string WriteWorkFile(const std::string& name, const testing::Bytes& bytes) const {
        const std::string path = WorkPath(name);
        testing::WriteFile(path, bytes);
        return path;
    }

    // The tool removes its temporary files on every path, failures included.
    void ExpectNoTemporaryFilesLeft() const {
        EXPECT_TRUE(Snapshot(scratch_.Temporary()).empty()) << "files left in TMPDIR";
    }

    ScratchFolder scratch_;

private:
    ToolEnvironment Environment() const {
        return {scratch_.Work().string(), scratch_.Temporary().string(), std::nullopt, nullptr, {}, {}};
    }
};

}  // namespace tavix::clitest
