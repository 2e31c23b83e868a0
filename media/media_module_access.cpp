#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/translation.h"
#include "media/media_access.h"
#include "media/media_messages.h"

namespace tavix::media {
namespace {

// In lib/tavix beside the program's folder first (the build tree, or an
// installation moved elsewhere as a whole), then where the package installs
// it. Never a path from the environment: what the program runs must not be
// chosen by whoever sets its variables. Not beside the program itself: build
// trees of earlier versions left a module there, of the same version name
// but not always of the same types.
std::vector<std::string> ModuleCandidates() {
    std::vector<std::string> candidates;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back((self.parent_path().parent_path() / "lib" / "tavix" / TAVIX_MEDIA_MODULE_FILE).string());
    }
    candidates.push_back(TAVIX_MEDIA_MODULE_INSTALLED);
    return candidates;
}

const MediaFunctions* LoadModule(std::string& problem, std::string& detail) {
    std::string reasons;
    for (const std::string& candidate : ModuleCandidates()) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            reasons += why ? why : candidate;
            reasons += "; ";
            continue;
        }
        const auto entry = reinterpret_cast<MediaModuleEntry>(dlsym(module, kMediaModuleEntryName));
        const MediaFunctions* functions = entry ? entry() : nullptr;
        if (functions && std::strcmp(functions->buildIdentity, kMediaBuildIdentity) == 0) {
            // The module has a copy of the core of its own.
            functions->useCatalogue(CurrentCatalogue());
            return functions;
        }
        dlclose(module);
        reasons += candidate + ": " + (functions ? functions->buildIdentity : "not a tavix-media module") + "; ";
    }
    problem = messages::MediaModuleMissing();
    detail = reasons.substr(0, reasons.size() - 2);
    return nullptr;
}

struct LoadedModule {
    std::string problem;
    std::string detail;
    const MediaFunctions* functions = nullptr;
};

}  // namespace

const MediaFunctions* MediaLibrary(std::string& problem, std::string* detail) {
    // Loaded once, by whichever thread asks first; the others wait for it.
    static const LoadedModule loaded = [] {
        LoadedModule module;
        module.functions = LoadModule(module.problem, module.detail);
        return module;
    }();
    if (!loaded.functions) {
        problem = loaded.problem;
        if (detail) *detail = loaded.detail;
    }
    return loaded.functions;
}

ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                          const InputLimits& limits) {
    ConvertOutcome unavailable;
    const MediaFunctions* media = MediaLibrary(unavailable.problem, &unavailable.detail);
    if (!media) return unavailable;
    return media->convertPicture(fileBytes, size, target, limits);
}

}  // namespace tavix::media
