// The file a user names for a picture, made into the still for that
// picture's slot of the opened image: used as it is when it already is one,
// converted otherwise, exactly as the editor does it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "media/block_fit.h"

namespace tavix::cli {

// Per picture, in slot order: the file named for it and its still; nothing
// for a picture not named.
using PreparedPictures = media::BlockChoices;

// Shows its own message when the file cannot be read or used.
std::optional<media::BlockChoice> PreparePicture(const EditorState& state, PictureKind kind, const std::string& path,
                                                 const media::PictureShaping& shaping, FrontEnd& frontEnd);

// Makes the converted stills smaller, by the same share each, until the coded
// block fits; shows its own message when they cannot. codedSize is the block's
// coded size when it was measured: not when no still was converted.
bool FitPicturesToBlock(const EditorState& state, PreparedPictures& pictures, std::optional<uint32_t>& codedSize,
                        FrontEnd& frontEnd);

// What was done with the picture, for standard output: its file, its size
// against the slot, and whether it was used as it is or converted.
std::string PictureReportLine(PictureKind kind, const media::BlockChoice& picture);

// The coded block against the layout's limit, for standard output.
std::string BlockReportLine(const EditorState& state, uint32_t codedSize);

}  // namespace tavix::cli
