// The entry of the still decoder's module, which the editor loads for its
// thumbnails: the only symbol it exports.
#include "media/still_functions.h"

extern "C" __attribute__((visibility("default"))) const tavix::media::StillFunctions* tavix_still_decoder_functions() {
    return &tavix::media::LinkedStillFunctions();
}
