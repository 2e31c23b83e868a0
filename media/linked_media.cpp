#include "media/media_functions.h"

namespace tavix::media {

const MediaFunctions& LinkedMediaFunctions() {
    static constexpr MediaFunctions functions{
        kMediaBuildIdentity,
        [](const uint8_t* fileBytes, size_t size, const SlotTarget& target, const InputLimits& limits) {
            return ConvertPicture(fileBytes, size, target, limits);
        },
        DecodeStill, EncodePng};
    return functions;
}

}  // namespace tavix::media
