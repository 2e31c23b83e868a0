// Finding, splitting and rewriting the picture block of a flash image.
// See docs/image-format.md, "Picture block" and "Decoded block".
#pragma once

#include <cstdint>
#include <optional>

#include "core/editor_state.h"

namespace tavix {

// The block header's magic followed by the stream's first five bytes: a flag
// byte of eight literals whose first four are a sequence header code.
constexpr uint32_t kBlockPatternLength = 17;

// The highest offset below 1 MiB where the block pattern lies whole within
// the first `searchable` bytes of the image.
std::optional<uint32_t> FindPictureBlock(const uint8_t* image, uint32_t searchable);

// Finds the block, decodes it and splits it; shows its own message on failure.
bool LocatePictureBlock(EditorState& state, FrontEnd& frontEnd);

// Cuts the first D bytes of the block buffer into three pictures and the tail.
bool SplitDecodedBlock(EditorState& state);

// Lays the three picture files and the tail into a new block and sets D.
bool ComposeDecodedBlock(EditorState& state, FrontEnd& frontEnd);

// Encodes the new block and writes header and stream over the old block.
bool WritePictureBlock(EditorState& state, FrontEnd& frontEnd);

// The whole compose: block, stream, checksums, then the success message. A
// compose that fails leaves the image byte for byte as it was.
bool Compose(EditorState& state, FrontEnd& frontEnd);

}  // namespace tavix
