#include "media/module_loader.h"
#include "media/still_access.h"

namespace tavix::media {

const StillFunctions* StillDecoderLibrary(std::string& problem, std::string* detail) {
    // Loaded once, by whichever thread asks first; the others wait for it.
    static const ModuleLoad<StillFunctions> loaded = LoadModule<StillFunctions>(
        {TAVIX_STILL_MODULE_FILE, TAVIX_STILL_MODULE_INSTALLED, kStillModuleEntryName, kStillBuildIdentity});
    return loaded.Give(problem, detail);
}

}  // namespace tavix::media
