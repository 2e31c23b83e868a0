// The entry of the media module that tavix-pic loads on demand: the only
// symbol it exports.
#include "media/media_functions.h"

extern "C" __attribute__((visibility("default"))) const tavix::media::MediaFunctions* tavix_media_functions() {
    return &tavix::media::LinkedMediaFunctions();
}
