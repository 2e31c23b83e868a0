// The still decoder as the editor reaches it (still_functions.h): where
// FFmpeg's shared libraries are used (Linux), a module of its own, loaded by
// the editor once its window is mapped, before the whole media module
// (media_access.h), so that a dump's thumbnails wait only for the smaller
// load. A static build links it in.
//
// Two libraries give this function: tavix_still_access (the module where the
// build has one) for the editor, tavix_still_linked_access for tests that
// link the media code themselves.
#pragma once

#include <string>

#include "media/still_functions.h"

namespace tavix::media {

// The table, or nothing with `problem` saying why in the user's language and
// `detail` giving the loader's reasons. Loads the module once; safe to call
// from any thread, and a call while another thread loads it waits for that
// load. The module speaks the language the program chose before.
const StillFunctions* StillDecoderLibrary(std::string& problem, std::string* detail = nullptr);

}  // namespace tavix::media
