/*
 * DecodeStill accepts only bytes that start with a sequence header and fall within the default
 * input limits, then decodes them as an elementary stream. It rejects a picture whose decoded size
 * differs from the header. The result is converted to RGB, at the thumbnail size when both sides
 * are given and otherwise at the coded size.
 */
#include "media/still_decoder.h"

#include "media/elementary_still_reader.h"
#include "media/ffmpeg_holders.h"
#include "media/media_messages.h"
#include "media/rgb_conversion.h"

namespace tavix::media {

DecodeOutcome DecodeStill(const uint8_t* bytes, size_t size, ThumbnailSize thumbnail) {
    const InputLimits limits;
    const std::optional<SequenceParameters> parameters = ReadSequenceParameters(bytes, size);
    if (!parameters || size > limits.maxFileBytes) return {std::nullopt, messages::NotAStill(), {}};
    // The product is taken in 64 bits so that large header sizes cannot overflow int.
    if (int64_t{parameters->width} * parameters->height > limits.maxPixels) {
        return {std::nullopt, messages::StillTooLarge(parameters->width, parameters->height), {}};
    }
    // The bytes start with a sequence header, so they are read as an
    // elementary stream, whatever else they look like.
    const ElementaryStillRead read = ReadElementaryStill(bytes, size, limits);
    if (!read.picture) return {std::nullopt, messages::DamagedStill(), read.damage};
    const AVFrame& frame = *read.picture;
    if (frame.width != parameters->width || frame.height != parameters->height) {
        return {std::nullopt, messages::DamagedStill(), "the decoded size differs from the sequence header's"};
    }
    // A zero or negative side in either dimension gives the full coded size.
    const bool small = thumbnail.width > 0 && thumbnail.height > 0;
    std::optional<RgbImage> image = small ? ToRgb(frame, thumbnail.width, thumbnail.height)
                                          : ToRgb(frame, frame.width, frame.height);
    if (!image) return {std::nullopt, messages::DamagedStill(), ErrorText(AVERROR(ENOMEM))};
    return {DecodedStill{*parameters, std::move(*image)}, {}, {}};
}

}  // namespace tavix::media
