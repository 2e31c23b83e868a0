// Writing a file the user chose, with the editor's messages when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/editor_state.h"

// Writes through a temporary file beside the target, so a failure leaves
// any old file as it was, and reads the bytes back before the rename. On
// failure shows cannotCreateMessage when the file could not be made, the
// write-failed or read-back message otherwise, and returns false.
bool WriteChosenFile(tavix::FrontEnd& frontEnd, const std::string& path, const uint8_t* bytes, size_t size,
                     const char* cannotCreateMessage);

// Writes the image of state (its whole profile size) as WriteChosenFile
// does; before the rename the written file is also opened again as an
// image and must give the same picture block, and after a compose three
// matching checksums. Shows why on failure and returns false; on success
// shows nothing: the caller says where the image went.
bool WriteImageFile(tavix::FrontEnd& frontEnd, const std::string& path, const tavix::EditorState& state);
