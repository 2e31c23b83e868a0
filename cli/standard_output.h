#pragma once

#include <string_view>

namespace tavix::cli {

void PrintToStandardOutput(std::string_view text);

// Whether everything printed reached standard output (a full disk or a closed
// pipe must not look like success to a script).
bool StandardOutputSucceeded();

}  // namespace tavix::cli
