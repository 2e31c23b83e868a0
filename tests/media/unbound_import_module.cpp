// A module with the still decoder's entry that needs a function no library
// has, as a module would whose FFmpeg is of another version. The loader must
// refuse it as it loads, with the loader's reason, not end the process at
// the first call.
#include "media/still_functions.h"

extern "C" void tavix_function_no_library_has();

namespace {

void CallsTheMissingFunction(const tavix::MessageCatalogue*) { tavix_function_no_library_has(); }

constexpr tavix::media::StillFunctions kStillFunctions{"never read", nullptr, CallsTheMissingFunction};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tavix::media::StillFunctions* tavix_still_decoder_functions() {
    return &kStillFunctions;
}
