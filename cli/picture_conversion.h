// The file a user names for a picture, made into the still for that
// picture's slot of the opened image: used as it is when it already is one,
// converted otherwise, exactly as the editor does it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"

namespace tavix::cli {

struct PreparedPicture {
    std::vector<uint8_t> bytes;  // the still for the slot
    std::string reportLine;      // what was done, for standard output
};

// Shows its own message when the file cannot be read or used.
std::optional<PreparedPicture> PreparePicture(const EditorState& state, PictureKind kind, const std::string& path,
                                              FrontEnd& frontEnd);

}  // namespace tavix::cli
