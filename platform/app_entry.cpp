// The program's entry point: brings up wxWidgets, then hands over to the
// one global CWinApp, as the Windows entry point of a dialog program does.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/app_start.h"

namespace {

bool g_instanceInitialised = false;
int g_exitCode = 0;

class PlatformApp : public wxApp {
public:
    // wxWidgets does not parse the command line: the application reads it
    // (CWinApp::ParseCommandLine), once GTK has taken its own options.
    bool OnInit() override {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i].utf8_string());
        if (!afx::PrepareApplication(std::move(arguments))) return false;
        g_instanceInitialised = true;
        if (afx::InitApplicationInstance()) return true;
        // false: the program did its work (a dialog program ran its modal
        // dialog) and ends without a message loop.
        g_exitCode = afx::ExitApplicationInstance().value_or(g_exitCode);
        return false;
    }

    int OnExit() override {
        g_exitCode = afx::ExitApplicationInstance().value_or(g_exitCode);
        return wxApp::OnExit();
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(PlatformApp);

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // First: the usage text, GTK and every window speak it.
    afx::SpeakUserLanguage(arguments);
    // Before wxEntry, which needs a display: --help must answer without one.
    if (const std::optional<int> status = afx::RunApplicationWithoutWindows(arguments)) {
        return *status;
    }
    const int result = wxEntry(argc, argv);
    return g_instanceInitialised ? g_exitCode : result;
}
