// The files tavix-pic writes. Each is written whole beside its target and
// renamed over it, so a failed write never leaves half a file or loses the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/editor_state.h"

namespace tavix::cli {

std::string Utf8FromPath(const std::filesystem::path& path);

bool IsExistingFolder(const std::string& path);

// Whether a file could be written at path: its folder exists, and nothing is
// there yet or a regular file is. A folder, a device or a pipe is never
// replaced by a file (the rename would put a file where /dev/null was).
// Checked before the work, so that a typing error in the output name is
// reported before anything else happens.
bool CanBeCreated(const std::string& path);

// Writes the file and reads it back before it replaces any old one; shows
// why not, followed by the path.
bool WriteOutputFile(const std::string& path, const uint8_t* data, size_t size, FrontEnd& frontEnd);

// The same for the image of state, which is also opened again from the
// written file and must give the same block and, after a compose, three
// matching checksums.
bool WriteImageOutputFile(const std::string& path, const EditorState& state, FrontEnd& frontEnd);

}  // namespace tavix::cli
