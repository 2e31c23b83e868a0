/*
 * Gives one static table of the media functions linked into the program; conversion goes through a
 * lambda forwarding to ConvertPicture.
 */
#include "media/media_functions.h"

#include "core/translation.h"

namespace tavix::media {

const MediaFunctions& LinkedMediaFunctions() {
    static constexpr MediaFunctions functions{
        kMediaBuildIdentity,
        [](const uint8_t* fileBytes, size_t size, const SlotTarget& target, const InputLimits& limits) {
            return ConvertPicture(fileBytes, size, target, limits);
        },
        DecodeStill, EncodePng, UseCatalogue};
    return functions;
}

}  // namespace tavix::media
