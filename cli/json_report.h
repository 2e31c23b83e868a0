// The --json output of info: one object on one line, keys in a fixed order.
#pragma once

#include <string>

#include "cli/image_report.h"

namespace tavix::cli {

// A checksum with no place in the image (present == false) has null for its
// offset, length, stored and computed values and "ok":false; a picture too
// short for a sequence header has null width and height. Every other number
// is a JSON integer.
std::string FormatInfoJson(const ImageReport& report);

}  // namespace tavix::cli
