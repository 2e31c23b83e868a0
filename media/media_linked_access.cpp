/*
 * Static builds link FFmpeg in, so MediaLibrary always returns the linked table and leaves problem
 * and detail untouched, and conversion calls ConvertPicture directly.
 */
#include "media/media_access.h"

namespace tavix::media {

const MediaFunctions* MediaLibrary(std::string&, std::string*) { return &LinkedMediaFunctions(); }

ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                          const InputLimits& limits) {
    return ConvertPicture(fileBytes, size, target, limits);
}

}  // namespace tavix::media
