#pragma once

namespace tavix::cli {

// What a script sees: 0 the command did its work, 1 it failed (the reason is on
// standard error), 2 the command line was wrong (the usage is on standard error).
enum class ExitStatus { Done = 0, Failed = 1, BadUsage = 2 };

}  // namespace tavix::cli
