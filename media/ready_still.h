// A file that already is a still of the slot's format goes into the slot as
// it is: only the end code is added where missing, and the header's bit rate,
// VBV size and constrained flag are set to the original's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/sequence_parameters.h"

namespace tavix::media {

// The still `video` makes as it is, or nothing when it has another format
// than the original, is not one still, or does not fit in `byteLimit`.
std::optional<std::vector<uint8_t>> StillAsItIs(std::vector<uint8_t> video, const SequenceParameters& original,
                                                size_t byteLimit);

// Whether a file is nothing but the video of one still: its sequence header
// at the first byte, one sequence header, one picture, and no end code but
// one as its last four bytes. Such a file is its own video, so it needs no
// demultiplexing (and no FFmpeg) to be taken as it is.
bool IsBareStill(const uint8_t* bytes, size_t size);

}  // namespace tavix::media
