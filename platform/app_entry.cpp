// The program's entry point: brings up wxWidgets, then hands over to the
// one global CWinApp, as the Windows entry point of a dialog program does.
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/user_language.h"
#include "platform/win_app.h"

namespace {

bool g_instanceInitialised = false;
int g_exitCode = 0;

class PlatformApp : public wxApp {
public:
    // wxWidgets does not parse the command line: the application reads it
    // (CWinApp::ParseCommandLine), once GTK has taken its own options.
    bool OnInit() override {
        CWinApp* application = AfxGetApp();
        if (!application) return false;
        afx::UseUserLanguage();
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i].utf8_string());
        afx::SetCommandLine(*application, std::move(arguments));
        g_instanceInitialised = true;
        if (application->InitInstance()) return true;
        // false: the program did its work (a dialog program ran its modal
        // dialog) and ends without a message loop.
        g_exitCode = application->ExitInstance();
        return false;
    }

    int OnExit() override {
        if (CWinApp* application = AfxGetApp()) g_exitCode = application->ExitInstance();
        return wxApp::OnExit();
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(PlatformApp);

int main(int argc, char** argv) {
    const int result = wxEntry(argc, argv);
    return g_instanceInitialised ? g_exitCode : result;
}
