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

    // Every language the program speaks is written left to right. wxWidgets
    // would otherwise build its table of all the world's languages, as each
    // window is made, to find that out.
    wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

    int OnExit() override {
        g_exitCode = afx::ExitApplicationInstance().value_or(g_exitCode);
        return wxApp::OnExit();
    }
};

template <typename Char>
int RunProgram(int argc, Char** argv, std::vector<std::string> arguments) {
    // First: the usage text, GTK and every window speak it.
    afx::SpeakUserLanguage(arguments);
    // Before wxEntry, which needs a display: --help must answer without one.
    if (const std::optional<int> status = afx::RunApplicationWithoutWindows(std::move(arguments))) return *status;
    const int result = wxEntry(argc, argv);
    return g_instanceInitialised ? g_exitCode : result;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(PlatformApp);

#ifdef __WXMSW__
// Windows gives the arguments whole only as UTF-16: narrow ones pass through
// the user's code page, where a Chinese file name does not survive an
// English Windows. wxWidgets takes the wide ones as they are.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(wxString(argv[i]).utf8_string());
    return RunProgram(argc, argv, std::move(arguments));
}
#else
int main(int argc, char** argv) { return RunProgram(argc, argv, std::vector<std::string>(argv + 1, argv + argc)); }
#endif
