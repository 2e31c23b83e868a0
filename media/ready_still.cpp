/*
 * Takes a video that already is one still as it is. Its header must match the original's format;
 * FinishStill then adjusts it, and only the result is held to the byte limit. IsBareStill checks
 * the raw bytes for one header at the start, one picture, and at most one end code, placed last.
 */
#include "media/ready_still.h"

#include "media/start_codes.h"
#include "media/still_finish.h"

namespace tavix::media {

std::optional<std::vector<uint8_t>> StillAsItIs(std::vector<uint8_t> video, const SequenceParameters& original,
                                                size_t byteLimit) {
    const std::optional<SequenceParameters> parameters = ReadSequenceParameters(video.data(), video.size());
    if (!parameters || !HasSameStillFormat(*parameters, original)) return std::nullopt;
    // The size is checked after FinishStill, on the bytes it leaves.
    if (!FinishStill(video, original) || video.size() > byteLimit) return std::nullopt;
    return video;
}

bool IsBareStill(const uint8_t* bytes, size_t size) {
    if (size < kStartCodeSize) return false;
    const bool headerFirst = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == kSequenceHeaderCode;
    const uint8_t* last = bytes + size - kStartCodeSize;
    const bool endCodeLast = last[0] == 0 && last[1] == 0 && last[2] == 1 && last[3] == kSequenceEndCode;
    const size_t endCodes = CountStartCodes(bytes, size, kSequenceEndCode);
    return headerFirst && CountStartCodes(bytes, size, kSequenceHeaderCode) == 1 &&
           CountStartCodes(bytes, size, kPictureStartCode) == 1 && (endCodes == 0 || (endCodes == 1 && endCodeLast));
}

}  // namespace tavix::media
