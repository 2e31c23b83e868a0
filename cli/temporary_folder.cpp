#include "cli/temporary_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace tavix::cli {
namespace fs = std::filesystem;

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

bool TemporaryFolder::Create() {
    if (!path_.empty()) return true;
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return false;
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = base / ("tavix-pic-" + std::to_string(entropy() % 100000000u));
        // create_directory says false for a folder that already exists: that
        // one belongs to another run, so try another name.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, error);
            path_ = candidate;
            return true;
        }
        if (error) return false;
    }
    return false;
}

}  // namespace tavix::cli
