// Finding, splitting and rewriting the picture block of a flash image.
// See docs/image-format.md, "Picture block" and "Decoded block".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/block_scan.h"
#include "core/editor_state.h"

namespace tavix {

// Finds the block, decodes it and splits it; shows its own message on failure.
bool LocatePictureBlock(EditorState& state, FrontEnd& frontEnd);
// The same in image bytes held elsewhere, the first `available` of them: the
// state's own image is neither read nor changed.
bool LocatePictureBlockIn(const uint8_t* image, uint32_t available, EditorState& state, FrontEnd& frontEnd);

// The decoded and coded sizes that the block header at `header` gives, where
// they fit the open's buffers and the first `available` image bytes; nothing
// where they do not. `header` is where FindPictureBlock found it in those bytes.
struct BlockSizes {
    uint32_t decoded;
    uint32_t coded;
};
std::optional<BlockSizes> ReadBlockSizes(const uint8_t* image, uint32_t available, uint32_t header);

// Where the three pictures lie in the first `size` bytes of a decoded block;
// nothing unless it holds exactly three.
std::optional<std::array<PictureRange, kPictureCount>> FindPictureRanges(const uint8_t* block, uint32_t size);

// Cuts the first D bytes of the block buffer into three pictures and the tail.
bool SplitDecodedBlock(EditorState& state);

// A picture that compose takes from memory instead of its chosen file: the
// opened image's own, or a still made from another picture. The bytes must
// stay alive until compose returns.
struct PictureBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
// Per picture, in slot order; nothing means "read the chosen file".
using PicturesInMemory = std::array<std::optional<PictureBytes>, kPictureCount>;
// All three pictures from memory.
PicturesInMemory AllInMemory(const std::array<PictureBytes, kPictureCount>& pictures);

// Lays the three pictures and the tail into a new block and sets D.
bool ComposeDecodedBlock(EditorState& state, FrontEnd& frontEnd, const PicturesInMemory& inMemory = {});

// The size the LZSS-coded block would have with these pictures in their
// slots and the opened image's tail, as compose lays them out; nothing when a
// picture is larger than its slot or the image has no usable tail. The image
// is not changed: pictures converted together are fitted to the block by it.
std::optional<uint32_t> CodedBlockSize(const EditorState& state, const std::array<PictureBytes, kPictureCount>& pictures);

// Encodes the new block and writes header and stream over the old block.
bool WritePictureBlock(EditorState& state, FrontEnd& frontEnd);

// The whole compose: block, stream, checksums, then the success message. A
// compose that fails leaves the image byte for byte as it was.
bool Compose(EditorState& state, FrontEnd& frontEnd, const PicturesInMemory& inMemory = {});

}  // namespace tavix
