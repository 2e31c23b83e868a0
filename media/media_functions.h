// The part of media/ that needs FFmpeg, as one table of functions. The
// programs reach it through media_access.h: a module loaded when it is first
// needed, since FFmpeg's shared libraries cost some 23 MiB of memory and
// 150 ms the moment they are loaded; static builds link it directly. The
// editor's thumbnails need only decodeStill, which a smaller module gives
// too (still_functions.h), from the same source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/png_file.h"
#include "media/still_converter.h"
#include "media/still_decoder.h"

namespace tavix {
class MessageCatalogue;
}

namespace tavix::media {

struct MediaFunctions {
    // The table and the types it passes are only valid between the tool and
    // a module from the same build: this names the build.
    const char* buildIdentity;
    ConvertOutcome (*convertPicture)(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                     const InputLimits& limits);
    DecodeOutcome (*decodeStill)(const uint8_t* bytes, size_t size, ThumbnailSize thumbnail);
    PngOutcome (*encodePng)(const RgbImage& image);
    // The catalogue of the program's language, for the module's own copy of
    // the core to give its messages in.
    void (*useCatalogue)(const MessageCatalogue* catalogue);
};

// Project version and compiler: a tool and a module that agree on both agree
// on every type in the table.
inline constexpr char kMediaBuildIdentity[] = "tavix-media " TAVIX_VERSION " " __VERSION__;

// The module's one exported symbol: a function returning the table.
constexpr const char* kMediaModuleEntryName = "tavix_media_functions";

// The table of the FFmpeg code linked into this program.
const MediaFunctions& LinkedMediaFunctions();

}  // namespace tavix::media
