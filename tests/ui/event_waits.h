// Waiting in a test for what the editor does in its own time: outcomes its
// worker thread posts, and what the toolkit does once a window is shown.
#pragma once

#include <functional>

namespace tavix::ui_testing {

// Handles the program's events as they come in, the worker's outcomes among
// them, until done() holds; false if it does not within minutes.
bool HandleEventsUntil(const std::function<bool()>& done);
// The same with the toolkit's own events too: a window mapped, exposed and
// painted.
bool HandleToolkitEventsUntil(const std::function<bool()>& done);

}  // namespace tavix::ui_testing
