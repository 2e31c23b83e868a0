// The names the tool's output and options use for profiles, pictures and checksums.
#pragma once

#include "core/checksums.h"
#include "core/editor_state.h"

namespace tavix::cli {

const char* ProfileName(const FlashProfile& profile);     // "1M", "2M"
const char* PictureName(PictureKind kind);                // "boot", "menu", "broadcast"
const char* PictureCaption(PictureKind kind);             // the editor's names for them
const char* PictureFileName(PictureKind kind);            // "boot.mpg", ...
const char* ChecksumName(ChecksumKind kind);              // "trailer", "image", "info"

constexpr const char kBlockFileName[] = "block.bin";  // the whole decoded block

}  // namespace tavix::cli
