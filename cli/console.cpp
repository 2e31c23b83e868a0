#include "cli/console.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include "cli/windows_console.h"
#endif

namespace tavix::cli {
namespace {

bool g_showDetails = false;

#if defined(_WIN32)
// Text a console behind standard output refused: the C runtime's error flag
// never sees those writes.
bool consoleRefusedOutput = false;
#endif

void Print(std::FILE* stream, std::string_view text) {
    if (text.empty()) return;
#if defined(_WIN32)
    if (IsConsole(stream)) {
        if (!WriteToConsole(stream, text) && stream == stdout) consoleRefusedOutput = true;
        return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void PrintToStandardOutput(std::string_view text) { Print(stdout, text); }

bool StandardOutputSucceeded() {
    bool succeeded = std::fflush(stdout) == 0 && !std::ferror(stdout);
#if defined(_WIN32)
    succeeded = succeeded && !consoleRefusedOutput;
#endif
    return succeeded;
}

void PrintToStandardError(std::string_view text) { Print(stderr, text); }

// One write, so that a console never shows the message without its line end.
void PrintErrorLine(std::string_view text) { Print(stderr, std::string(text) + "\n"); }

void ShowDetails(bool show) { g_showDetails = show; }

void PrintDetailLine(std::string_view detail) {
    if (g_showDetails && !detail.empty()) PrintErrorLine(std::string("  ") + std::string(detail));
}

void StderrFrontEnd::ShowMessage(const std::string& text, const std::string&, MessageIcon) { PrintErrorLine(text); }

void StderrFrontEnd::SetPictureDisplay(PictureKind, const std::string&) {}

}  // namespace tavix::cli
