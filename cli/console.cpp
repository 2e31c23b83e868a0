#include "cli/console.h"

#include <cstdio>

namespace tavix::cli {

void PrintToStandardOutput(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

bool StandardOutputSucceeded() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void PrintErrorLine(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void StderrFrontEnd::ShowMessage(const std::string& text, const std::string&, MessageIcon) { PrintErrorLine(text); }

void StderrFrontEnd::SetPictureDisplay(PictureKind, const std::string&) {}

}  // namespace tavix::cli
