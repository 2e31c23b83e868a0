/*
 * Runs the usual route once for the benchmarks. EncodeOnceAtQuantiser reads the first picture with
 * default InputLimits, frames it for the slot and encodes it at the given quantiser. DecodeOnce
 * stops after the read.
 */
#include "media/baseline_steps.h"

#include <optional>
#include <string>

#include "media/picture_reader.h"
#include "media/slot_frame.h"
#include "media/still_encoder.h"

namespace tavix::media {

size_t EncodeOnceAtQuantiser(const uint8_t* fileBytes, size_t size, const SlotTarget& target, int quantiser) {
    PictureRead read = ReadFirstPicture(fileBytes, size, InputLimits{});
    if (!read.picture) return 0;
    std::string error;
    FramePtr frame = MakeSlotFrame(*read.picture->frame, target, error);
    if (!frame) return 0;
    EncoderSettings settings;
    settings.quantiser = quantiser;
    // The error text from framing and encoding is not read; any failed step gives 0.
    const std::optional<EncodedStill> encoded = EncodeStill(*frame, target.original, settings, error);
    return encoded ? encoded->bytes.size() : 0;
}

bool DecodeOnce(const uint8_t* bytes, size_t size) {
    return ReadFirstPicture(bytes, size, InputLimits{}).picture.has_value();
}

}  // namespace tavix::media
