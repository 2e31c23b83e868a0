// The program's entry point: brings up wxWidgets, then hands over to the
// one global CWinApp, as the Windows entry point of a dialog program does.
#include <wx/app.h>
#include <wx/init.h>

#include "platform/win_app.h"

namespace {

bool g_instanceInitialised = false;
int g_exitCode = 0;

class PlatformApp : public wxApp {
public:
    // The command line is not parsed: the program takes no arguments.
    bool OnInit() override {
        CWinApp* application = AfxGetApp();
        if (!application) return false;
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
