/*
 * Where media/ is a module, MediaLibrary loads it through LoadModule and hands out its table, or
 * fills in the caller's problem and detail. ConvertThroughMediaLibrary turns a failed load into a
 * ConvertOutcome.
 */
#include "media/media_access.h"
#include "media/module_loader.h"

namespace tavix::media {

const MediaFunctions* MediaLibrary(std::string& problem, std::string* detail) {
    // Loaded once, by whichever thread asks first; the others wait for it.
    static const ModuleLoad<MediaFunctions> loaded = LoadModule<MediaFunctions>(
        {TAVIX_MEDIA_MODULE_FILE, TAVIX_MEDIA_MODULE_INSTALLED, kMediaModuleEntryName, kMediaBuildIdentity});
    return loaded.Give(problem, detail);
}

ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                          const InputLimits& limits) {
    // When the load fails, only problem and detail are filled in, by MediaLibrary; the outcome's
    // other fields keep their defaults.
    ConvertOutcome unavailable;
    const MediaFunctions* media = MediaLibrary(unavailable.problem, &unavailable.detail);
    if (!media) return unavailable;
    return media->convertPicture(fileBytes, size, target, limits);
}

}  // namespace tavix::media
