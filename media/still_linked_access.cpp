/*
 * Hands out the linked-in table; nothing loads, problem stays untouched.
 */
#include "media/still_access.h"

namespace tavix::media {

const StillFunctions* StillDecoderLibrary(std::string&, std::string*) { return &LinkedStillFunctions(); }

}  // namespace tavix::media
