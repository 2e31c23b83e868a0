/*
 * Writes to standard output without checking, and reports any failure once at the end, when
 * StandardOutputSucceeded flushes the buffer and checks the error flag.
 */
#include "cli/standard_output.h"

#include <cstdio>

namespace tavix::cli {

void PrintToStandardOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool StandardOutputSucceeded() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace tavix::cli
