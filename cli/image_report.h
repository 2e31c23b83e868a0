// What info shows about an opened image, gathered once for both output forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cli/sequence_header.h"
#include "core/checksums.h"
#include "core/editor_state.h"

namespace tavix::cli {

struct PictureReport {
    PictureKind kind;
    PictureRange range;                            // in the decoded block
    uint32_t size = 0;                             // end - start
    std::optional<PictureDimensions> dimensions;   // from its sequence header
};

struct ImageReport {
    FlashProfile profile;
    uint32_t blockOffset = 0;  // H
    uint32_t decodedSize = 0;  // D
    uint32_t codedSize = 0;    // K
    std::array<PictureReport, kPictureCount> pictures;
    uint32_t tailSize = 0;
    std::array<ChecksumStatus, 3> checksums;
};

// The state must hold an image whose picture block was found and split.
ImageReport DescribeOpenImage(const EditorState& state);

}  // namespace tavix::cli
