// A module with both entries, of another build: its tables name another
// version and compiler. The loader must refuse it without calling into it,
// so the one function it offers ends the process.
#include <cstdlib>

#include "media/media_functions.h"
#include "media/still_functions.h"

namespace {

[[noreturn]] void CalledIntoAForeignModule(const tavix::MessageCatalogue*) { std::abort(); }

constexpr char kForeignIdentity[] = "tavix 0.0.0.1 another compiler";
constexpr tavix::media::StillFunctions kStillFunctions{kForeignIdentity, nullptr, CalledIntoAForeignModule};
constexpr tavix::media::MediaFunctions kMediaFunctions{kForeignIdentity, nullptr, nullptr, nullptr,
                                                       CalledIntoAForeignModule};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tavix::media::StillFunctions* tavix_still_decoder_functions() {
    return &kStillFunctions;
}

extern "C" __attribute__((visibility("default"))) const tavix::media::MediaFunctions* tavix_media_functions() {
    return &kMediaFunctions;
}
