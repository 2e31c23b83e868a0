/*
 * Gives one static table of the still-decoding functions linked into the program.
 */
#include "core/translation.h"
#include "media/still_functions.h"

namespace tavix::media {

const StillFunctions& LinkedStillFunctions() {
    static constexpr StillFunctions functions{kStillBuildIdentity, DecodeStill, UseCatalogue};
    return functions;
}

}  // namespace tavix::media
