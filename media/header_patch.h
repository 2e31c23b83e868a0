// Writes the original's header fields into a freshly encoded still. The
// encoder is asked for the size, chroma format and field order; the fields
// that say nothing about the coded picture (aspect, frame rate, bit rate,
// VBV size, constrained flag, profile and level, low delay) are copied from
// the picture being replaced, so the box sees the header it always saw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/sequence_parameters.h"

namespace tavix::media {

// False when the bytes do not start with a sequence header, or when the
// stream's MPEG version differs from the original's (then the extension's
// fields have nowhere to go).
bool PatchSequenceFields(uint8_t* still, size_t size, const SequenceParameters& original);

}  // namespace tavix::media
