// Runs independent jobs on two cores: the calling thread and one more. Each
// job writes only its own result, so what the jobs make does not depend on
// which ends first. Internal to media/.
#pragma once

#include <functional>
#include <vector>

namespace tavix::media {

// Returns when every job has run. Where no second thread can be started, the
// jobs run one after another on the calling thread.
void RunSideBySide(const std::vector<std::function<void()>>& jobs);

}  // namespace tavix::media
