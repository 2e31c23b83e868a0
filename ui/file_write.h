// Writing a file the user chose, with the editor's messages when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/editor_state.h"

// Writes through a temporary file beside the target, so a failure leaves
// any old file as it was. On failure shows cannotCreateMessage when the file
// could not be made, the write-failed message when it could not be filled,
// and returns false.
bool WriteChosenFile(tavix::FrontEnd& frontEnd, const std::string& path, const uint8_t* bytes, size_t size,
                     const char* cannotCreateMessage);
