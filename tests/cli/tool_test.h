// The base of the command-line tests: a scratch folder and the tool run with
// its TMPDIR inside it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/scratch_folder.h"
#include "tests/cli/tool_runner.h"

namespace tavix::clitest {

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
    ToolResult RunWithFileSizeLimit(const std::vector<std::string>& arguments, uint64_t limit) const {
        ToolEnvironment environment = Environment();
        environment.fileSizeLimit = limit;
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
        return {scratch_.Work().string(), scratch_.Temporary().string(), std::nullopt};
    }
};

}  // namespace tavix::clitest
