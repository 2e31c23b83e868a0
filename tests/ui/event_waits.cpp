#include "tests/ui/event_waits.h"

#include <chrono>
#include <thread>

#include <wx/app.h>

namespace tavix::ui_testing {
namespace {

bool HandleUntil(const std::function<bool()>& done, const std::function<void()>& handleEvents) {
    // Far beyond any conversion a test makes, even under the sanitizers on
    // a loaded machine: only what never comes ends the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    handleEvents();
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // What is waited for arrives as an event: looked for every
        // millisecond, not waited for a fixed time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        handleEvents();
    }
    return true;
}

}  // namespace

bool HandleEventsUntil(const std::function<bool()>& done) {
    return HandleUntil(done, [] { wxTheApp->ProcessPendingEvents(); });
}

bool HandleToolkitEventsUntil(const std::function<bool()>& done) {
    return HandleUntil(done, [] { wxTheApp->Yield(true); });
}

}  // namespace tavix::ui_testing
