#pragma once

#include <filesystem>

namespace tavix::cli {

// A folder of this run's own under the system's temporary folder (TMPDIR),
// removed with everything in it when the object goes, on every path out of
// the command.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    // Creates the folder the first time; later calls only say whether it exists.
    bool Create();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;  // empty until created
};

}  // namespace tavix::cli
