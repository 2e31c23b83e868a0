// A fresh folder per test: "work" for the images and outputs, "tmp" as the
// tool's TMPDIR, so that a test can see every file the tool leaves behind.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/image_builder.h"

namespace tavix::clitest {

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

}  // namespace tavix::clitest
