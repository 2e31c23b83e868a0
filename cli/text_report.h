// The human-readable output of info and verify.
#pragma once

#include <string>

#include "cli/image_report.h"
#include "core/checksums.h"

namespace tavix::cli {

// One line, name, offset, stored, computed and OK or BAD:
// "trailer 0x000DFFFC 0x1A2B3C4D 0x1A2B3C4D OK". A checksum with no place in
// the image shows "-" for the three numbers and is BAD.
std::string FormatChecksumLine(const ChecksumStatus& status);

std::string FormatInfoText(const ImageReport& report);

}  // namespace tavix::cli
