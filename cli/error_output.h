#pragma once

#include <string_view>

namespace tavix::cli {

// One message as one line on standard error, exactly the text given.
void PrintErrorLine(std::string_view text);

}  // namespace tavix::cli
