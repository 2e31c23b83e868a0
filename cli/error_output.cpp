/*
 * Writes one message and then a line end to standard error.
 */
#include "cli/error_output.h"

#include <cstdio>

namespace tavix::cli {

void PrintErrorLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace tavix::cli
