// The still decoder alone, as one table of functions: what the editor's
// picture strip needs to show a dump's three stills. The editor reaches it
// through still_access.h: a module of its own, linking only libavcodec,
// libswscale and libavutil, which loads in about a third of the time of the
// whole media module (media_functions.h), whose libavformat brings some
// thirty libraries more (TLS, SSH, streaming protocols) with their start-up
// code. Static builds link it directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/still_decoder.h"

namespace tavix {
class MessageCatalogue;
}

namespace tavix::media {

struct StillFunctions {
    // The table and the types it passes are only valid between the editor
    // and a module from the same build: this names the build.
    const char* buildIdentity;
    DecodeOutcome (*decodeStill)(const uint8_t* bytes, size_t size, ThumbnailSize thumbnail);
    // The catalogue of the program's language, for the module's own copy of
    // the core to give its messages in.
    void (*useCatalogue)(const MessageCatalogue* catalogue);
};

// Project version and compiler, as for the whole media module.
inline constexpr char kStillBuildIdentity[] = "tavix-still-decoder " TAVIX_VERSION " " __VERSION__;

// The module's one exported symbol: a function returning the table.
constexpr const char* kStillModuleEntryName = "tavix_still_decoder_functions";

// The table of the still decoder linked into this program.
const StillFunctions& LinkedStillFunctions();

}  // namespace tavix::media
