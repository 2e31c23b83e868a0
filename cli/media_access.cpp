/*
 * Finds the picture conversion functions. With TAVIX_MEDIA_MODULE_FILE defined, they come from a
 * shared module opened with dlopen the first time MediaLibrary is called; otherwise they are the
 * functions linked into the tool. A module is kept only when its entry function returns a table
 * whose build identity equals the tool's own, and every rejected candidate adds its reason to the
 * problem text. ConvertThroughMediaLibrary wraps the lookup, so a missing module becomes the
 * conversion's problem.
 */
#include "cli/media_access.h"

#include <cstring>

#include "cli/tool_messages.h"

#ifdef TAVIX_MEDIA_MODULE_FILE
#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>
#endif

namespace tavix::cli {
namespace {

#ifdef TAVIX_MEDIA_MODULE_FILE
// Beside the tool's own file first (a build tree, or a copy of both), then
// where the package installs it. Never a path from the environment: what the
// tool runs must not be chosen by whoever sets its variables.
std::vector<std::string> ModuleCandidates() {
    std::vector<std::string> candidates;
    std::error_code error;
    // When /proc/self/exe cannot be read, only the installed path is tried.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back((self.parent_path() / TAVIX_MEDIA_MODULE_FILE).string());
    candidates.push_back(TAVIX_MEDIA_MODULE_INSTALLED);
    return candidates;
}

const media::MediaFunctions* LoadModule(std::string& problem) {
    std::string reasons;
    for (const std::string& candidate : ModuleCandidates()) {
        // RTLD_NOW resolves every symbol now, so an unresolved one fails here rather than during a
        // conversion. RTLD_LOCAL keeps the module's symbols from serving later loads.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            // dlerror may give nothing, in which case the candidate's path stands as the reason.
            reasons += why ? why : candidate;
            reasons += "; ";
            continue;
        }
        const auto entry = reinterpret_cast<media::MediaModuleEntry>(dlsym(module, media::kMediaModuleEntryName));
        const media::MediaFunctions* functions = entry ? entry() : nullptr;
        // A table whose identity differs from the tool's own is rejected, just as a missing entry
        // function is.
        if (functions && std::strcmp(functions->buildIdentity, media::kMediaBuildIdentity) == 0) return functions;
        // A rejected module is closed, so only the accepted one stays loaded.
        dlclose(module);
        reasons += candidate + ": " + (functions ? functions->buildIdentity : "不是图片转换模块") + "; ";
    }
    // Each reason ends in "; ", and the last two characters drop the final one. At least one
    // candidate is always tried, so reasons is never empty here.
    problem = tool_messages::kMediaModuleMissing + reasons.substr(0, reasons.size() - 2);
    return nullptr;
}
#endif

}  // namespace

const media::MediaFunctions* MediaLibrary(std::string& problem) {
#ifdef TAVIX_MEDIA_MODULE_FILE
    // Function-local statics make the load happen once per process. Later calls get the same
    // table, or the same problem again, without retrying.
    static std::string loadProblem;
    static const media::MediaFunctions* const functions = LoadModule(loadProblem);
    if (!functions) problem = loadProblem;
    return functions;
#else
    (void)problem;
    return &media::LinkedMediaFunctions();
#endif
}

media::ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size,
                                                 const media::SlotTarget& target, const media::InputLimits& limits) {
    std::string problem;
    const media::MediaFunctions* media = MediaLibrary(problem);
    // No picture, with the loading problem as the conversion's problem.
    if (!media) return {std::nullopt, problem};
    return media->convertPicture(fileBytes, size, target, limits);
}

}  // namespace tavix::cli
