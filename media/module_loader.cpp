#include "media/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tavix::media {

// In lib/tavix beside the program's folder first (the build tree, or an
// installation moved elsewhere as a whole), then where the package installs
// it. Never a path from the environment: what the program runs must not be
// chosen by whoever sets its variables. Not beside the program itself: build
// trees of earlier versions left a module there, of the same version name
// but not always of the same types.
std::vector<std::string> ModuleCandidates(const char* fileName, const char* installedPath) {
    std::vector<std::string> candidates;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back((self.parent_path().parent_path() / "lib" / "tavix" / fileName).string());
    candidates.push_back(installedPath);
    return candidates;
}

void* OpenModule(const std::string& path, std::string& reasons) {
    // The module binds its own imports as it loads (it is linked so): one
    // that FFmpeg's libraries lack fails here, with the loader's reason,
    // rather than in the middle of a decode. The hundred libraries FFmpeg
    // brings bind theirs at first call unless they were built to bind at
    // once: most are never called here, and binding them all took a tenth of
    // the load.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        reasons += why ? why : path;
        reasons += "; ";
    }
    return module;
}

void* ModuleSymbol(void* module, const char* name) { return dlsym(module, name); }

void CloseModule(void* module) { dlclose(module); }

}  // namespace tavix::media
