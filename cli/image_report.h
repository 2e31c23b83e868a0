// What info and verify tell about an opened image, gathered once for both
// output forms, and the names the tool's output, options and files use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/checksums.h"
#include "core/editor_state.h"
#include "media/sequence_parameters.h"

namespace tavix::cli {

const char* ProfileName(const FlashProfile& profile);     // "1M", "2M"
const char* PictureName(PictureKind kind);                // "boot", "menu", "broadcast"
const char* PictureFileName(PictureKind kind);            // "boot.mpg", ...
const char* PngFileName(PictureKind kind);                // "boot.png", ...
const char* ChecksumName(ChecksumKind kind);              // "trailer", "image", "info"

constexpr const char kBlockFileName[] = "block.bin";  // the whole decoded block

struct PictureDimensions {
    uint32_t width = 0;   // horizontal_size_value, 12 bits
    uint32_t height = 0;  // vertical_size_value, 12 bits
};

// The picture starts with the sequence header code 00 00 01 B3; the two sizes
// are the 24 bits after it. Nothing for a picture too short to hold a whole
// sequence header and its end code.
std::optional<PictureDimensions> ReadPictureDimensions(const uint8_t* picture, uint32_t size);

struct PictureReport {
    PictureKind kind;
    PictureRange range;                            // in the decoded block
    uint32_t size = 0;                             // end - start
    std::optional<PictureDimensions> dimensions;   // from its sequence header
    std::optional<media::SequenceParameters> parameters;  // the header and its extensions, when whole
};

struct ImageReport {
    FlashProfile profile;
    std::optional<uint64_t> fileSize;  // the file's own; nothing when the system does not tell
    std::string sizeMismatch;          // says how the file's size differs from the profile's, or ""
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
