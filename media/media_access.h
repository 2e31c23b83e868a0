// FFmpeg's part of media/ as the programs reach it. Where FFmpeg's shared
// libraries are used (Linux), it is a module loaded the first time a picture
// must be decoded or converted: they cost some 150 ms of start-up and 23 MiB
// the moment they are loaded, so tavix-pic's info, verify, extract and a
// compose with stills already in the box's format never load them, and the
// editor's window is up before they are (its thumbnails take the still
// decoder's smaller module, still_access.h). A static build links it in.
//
// Two libraries give these functions: tavix_media_access (the module where
// the build has one) for the programs, tavix_media_linked_access for tests
// that link the media code themselves.
#pragma once

#include <string>

#include "media/media_functions.h"

namespace tavix::media {

// The table, or nothing with `problem` saying why in the user's language and
// `detail` giving the loader's reasons. Loads the module once; safe to call
// from any thread, and a call while another thread loads it waits for that
// load. The module speaks the language the program chose before.
const MediaFunctions* MediaLibrary(std::string& problem, std::string* detail = nullptr);

// For PrepareSlotPicture and FitChoicesToBlock: converts through the table,
// or gives the reason it cannot be loaded as the conversion's problem.
ConvertOutcome ConvertThroughMediaLibrary(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                          const InputLimits& limits);

}  // namespace tavix::media
