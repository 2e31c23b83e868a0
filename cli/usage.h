#pragma once

namespace tavix::cli {

// Printed on standard output for --help, on standard error after a usage problem.
const char* UsageText();

}  // namespace tavix::cli
