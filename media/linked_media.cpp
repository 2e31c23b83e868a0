#include "media/media_functions.h"
#include "media/slot_picture.h"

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

SlotPictureOutcome PrepareSlotPicture(const EditorState& state, PictureKind kind, const std::string& path) {
    return PrepareSlotPicture(state, kind, path, LinkedMediaFunctions().convertPicture);
}

}  // namespace tavix::media
