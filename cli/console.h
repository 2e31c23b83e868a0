// Where the tool's output goes: results on standard output, messages on
// standard error, one line each. The text is UTF-8, written as it is to a file
// or a pipe, and as UTF-16 to a Windows console (cli/windows_console.h).
#pragma once

#include <string>
#include <string_view>

#include "core/editor_state.h"

namespace tavix::cli {

void PrintToStandardOutput(std::string_view text);

// Whether everything printed reached standard output (a full disk or a closed
// pipe must not look like success to a script).
bool StandardOutputSucceeded();

// Text on standard error as it is (the usage after a mistake).
void PrintToStandardError(std::string_view text);

// One message as one line on standard error, exactly the text given.
void PrintErrorLine(std::string_view text);

// With --verbose, a failure's detail in the words of the library that
// failed (FFmpeg's, the loader's) follows its message, indented; without it
// nothing is printed.
void ShowDetails(bool show);
void PrintDetailLine(std::string_view detail);

// The core's messages go to standard error as they are, without caption or
// icon; the tool has no picture path displays to update.
class StderrFrontEnd final : public FrontEnd {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void SetPictureDisplay(PictureKind kind, const std::string& text) override;
};

}  // namespace tavix::cli
