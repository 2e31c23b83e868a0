// Pictures converted together share the coded block. Each still is first
// made for its own slot; when the block they make with the pictures kept as
// they are and the tail would not stay under the layout's coded-block limit
// (MPEG data hardly compresses, so three full slots can exceed it), the
// converted stills are made again, smaller.
//
// The rule: every converted still gives up the same share of its bytes.
// A detailed photo that needed more bytes keeps more, and each picture's
// quantiser moves by about the same step, so no one picture pays for the
// others. Stills kept as they are (a file that already was the slot's still,
// or the image's own picture) are never touched.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/editor_state.h"
#include "core/picture_block.h"
#include "media/slot_picture.h"

namespace tavix::media {

struct BlockChoice {
    std::string path;        // the chosen file
    SlotPicture picture;     // the still made of it
    PictureShaping shaping;  // how it was shaped, kept when it is made again
};
// Per picture, in slot order; nothing: the opened image's own picture.
using BlockChoices = std::array<std::optional<BlockChoice>, kPictureCount>;

// The pictures the block is made of, in slot order: each choice's still, and
// the opened image's own picture where there is no choice.
std::array<PictureBytes, kPictureCount> BlockPictures(const EditorState& state, const BlockChoices& choices);

struct BlockFit {
    std::optional<uint32_t> codedSize;  // the coded block with the stills as they are now
    std::string problem;                // in Chinese, when the converted stills cannot shrink enough
};

// Shrinks the converted stills among the choices until the coded block fits
// the image's limit. A block that cannot be measured (a picture over its
// slot, no usable tail), or whose excess no converted still can take, is left
// for compose to refuse in its own words; problem is set only when converted
// stills could not be made small enough.
BlockFit FitChoicesToBlock(const EditorState& state, BlockChoices& choices, PictureConverter convert);

}  // namespace tavix::media
