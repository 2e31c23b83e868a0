// FFmpeg's part of media/ for tavix-pic: loaded the first time a picture must
// be decoded or converted, so that info, verify, extract and a compose with
// stills that are already in the box's format never load FFmpeg at all.
#pragma once

#include <string>

#include "media/media_functions.h"

namespace tavix::cli {

// The table, or nothing with `problem` saying why, in Chinese.
const media::MediaFunctions* MediaLibrary(std::string& problem);

// For media::PrepareSlotPicture: converts through the module, or gives the
// reason it cannot be loaded as the conversion's problem.
media::ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size,
                                                 const media::SlotTarget& target, const media::InputLimits& limits);

}  // namespace tavix::cli
