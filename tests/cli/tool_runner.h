// Runs the built tavix-pic as a script would and collects what it printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolEnvironment& environment);

}  // namespace tavix::clitest
