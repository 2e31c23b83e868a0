// Reading a flash image and finding its pictures, in the order the editor's
// open command uses, so that both report the same messages.
#pragma once

#include <optional>
#include <string>

#include "core/editor_state.h"

namespace tavix::cli {

// --size when given; otherwise a file of exactly 2 MiB is a 2 MiB image and
// any other file (or one whose size cannot be learnt) a 1 MiB image.
FlashSize ChooseFlashSize(const std::optional<FlashSize>& requested, const std::string& imagePath);

// Applies the profile and reads the image; shows why not.
bool ReadImageFile(EditorState& state, const std::string& imagePath, const std::optional<FlashSize>& requested,
                   FrontEnd& frontEnd);

// Reads the image, then locates, decodes and splits its picture block.
bool OpenImage(EditorState& state, const std::string& imagePath, const std::optional<FlashSize>& requested,
               FrontEnd& frontEnd);

}  // namespace tavix::cli
