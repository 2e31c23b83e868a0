// Turns the encoder's output into a still a slot can hold: the end code the
// encoder leaves out, and the original's header fields. Internal to media/.
#pragma once

#include <cstdint>
#include <vector>

#include "media/sequence_parameters.h"

namespace tavix::media {

constexpr size_t kEndCodeSize = 4;  // 00 00 01 B7

// False when the result would not be slot-ready (IsSlotReadyStill) or its
// header cannot take the original's fields.
bool FinishStill(std::vector<uint8_t>& bytes, const SequenceParameters& original);

}  // namespace tavix::media
