// The entry point's calls into the one global CWinApp, in plain types: the
// entry point includes wx/app.h, which on Windows brings <windows.h>, whose
// types and macros of the same names clash with win_types.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace afx {

// The language of --lang on the command line when it names one the program
// has, else the system's: loads its catalogue and tells gettext, before the
// platform starts.
void SpeakUserLanguage(const std::vector<std::string>& arguments);

// CWinApp::RunWithoutWindows on the program's arguments (UTF-8, without the
// program's name), before the platform starts: the exit status of a program
// that answered there; nothing for a program that starts its windows, or
// has no application.
std::optional<int> RunApplicationWithoutWindows(std::vector<std::string> arguments);

// Takes the user's language and hands the application its arguments (UTF-8,
// without the program's name); false when the program has no application.
bool PrepareApplication(std::vector<std::string> arguments);

// CWinApp::InitInstance: true when a message loop follows.
bool InitApplicationInstance();

// CWinApp::ExitInstance, the program's exit code; none without an application.
std::optional<int> ExitApplicationInstance();

}  // namespace afx
