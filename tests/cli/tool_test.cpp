/*
 * Provides the shared pieces of the command-line tests: per-test scratch folders, an
 * installed-style copy of the tool, folder snapshots and line splitting. A ScratchFolder creates a
 * unique, empty root with "work" and "tmp" inside it and removes the whole root when it is
 * destroyed. Snapshot and Lines turn a folder or the tool's output into plain values that tests
 * compare with ==.
 */
#include "tests/cli/tool_test.h"

#include <unistd.h>

#include <atomic>
#include <utility>

namespace tavix::clitest {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // Together with the process id, the counter gives every ScratchFolder its own root, so several
    // fixtures in one process, or test processes running side by side, never share a root.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("tavix-cli-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier process, so each test starts from
    // empty "work" and "tmp" folders.
    fs::remove_all(root_);
    work_ = root_ / "work";
    temporary_ = root_ / "tmp";
    fs::create_directories(work_);
    fs::create_directories(temporary_);
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path CopyTool(const fs::path& folder, MediaModule module) {
    // As installed: the tool in bin/, the module in lib/tavix/ beside it.
    std::vector<std::pair<fs::path, fs::path>> files = {{TAVIX_PIC_PATH, folder / "bin"}};
#ifdef TAVIX_MEDIA_MODULE_PATH
    if (module == MediaModule::Copied) files.emplace_back(TAVIX_MEDIA_MODULE_PATH, folder / "lib" / "tavix");
#else
    (void)module;
#endif
    for (const auto& [file, into] : files) {
        fs::create_directories(into);
        const fs::path copy = into / file.filename();
        fs::copy_file(file, copy);
        // Adding read and execute for others lets a different user read and run the copies.
        fs::permissions(copy, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    // This is where the loop above put the tool: its own file name under folder/bin.
    return folder / "bin" / fs::path(TAVIX_PIC_PATH).filename();
}

FolderSnapshot Snapshot(const fs::path& folder) {
    FolderSnapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative to the folder, so the same tree under two different roots gives equal
        // snapshots, and std::map ordering makes iteration order irrelevant.
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            // An empty folder left behind still shows up, and its trailing "/" keeps it apart from
            // a file of the same name.
            snapshot[name + "/"] = {};
        } else {
            snapshot[name] = testing::ReadFile(entry.path().string());
        }
    }
    return snapshot;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Traced examples: "a\nb" gives {"a","b"}; "a\n" gives {"a"}, with no empty last line; "\n\n"
    // gives {"",""}; "" gives {}.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace tavix::clitest
