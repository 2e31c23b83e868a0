/*
 * Gives each test a private root under the system temporary folder, removes it when the test ends,
 * and records a folder's contents for comparison.
 */
#include "tests/cli/scratch_folder.h"

#include <unistd.h>

#include <atomic>

namespace tavix::clitest {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // Shared by every instance, so that with the process id it gives distinct roots, e.g.
    // tavix-cli-test-4242-0 and then -1.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("tavix-cli-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears any root left behind by an earlier process that had the same id.
    fs::remove_all(root_);
    work_ = root_ / "work";
    temporary_ = root_ / "tmp";
    fs::create_directories(work_);
    fs::create_directories(temporary_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

FolderSnapshot Snapshot(const fs::path& folder) {
    FolderSnapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            snapshot[name + "/"] = {};
        } else {
            snapshot[name] = testing::ReadFile(entry.path().string());
        }
    }
    return snapshot;
}

}  // namespace tavix::clitest
