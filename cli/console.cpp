#include "cli/console.h"

#include <cstdio>
#include <string>

namespace tavix::cli {
namespace {

bool g_showDetails = false;

}  // namespace

void PrintToStandardOutput(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

bool StandardOutputSucceeded() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void PrintErrorLine(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void ShowDetails(bool show) { g_showDetails = show; }

void PrintDetailLine(std::string_view detail) {
    if (g_showDetails && !detail.empty()) PrintErrorLine(std::string("  ") + std::string(detail));
}

void StderrFrontEnd::ShowMessage(const std::string& text, const std::string&, MessageIcon) { PrintErrorLine(text); }

void StderrFrontEnd::SetPictureDisplay(PictureKind, const std::string&) {}

}  // namespace tavix::cli
