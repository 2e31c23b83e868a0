#include "platform/app_start.h"

#include <utility>

#include "platform/user_language.h"
#include "platform/win_app.h"

namespace afx {

std::optional<int> RunApplicationWithoutWindows(std::vector<std::string> arguments) {
    CWinApp* application = AfxGetApp();
    if (!application) return std::nullopt;
    SetCommandLine(*application, std::move(arguments));
    return application->RunWithoutWindows();
}

bool PrepareApplication(std::vector<std::string> arguments) {
    CWinApp* application = AfxGetApp();
    if (!application) return false;
    UseUserLanguage();
    SetCommandLine(*application, std::move(arguments));
    return true;
}

bool InitApplicationInstance() { return AfxGetApp()->InitInstance(); }

std::optional<int> ExitApplicationInstance() {
    CWinApp* application = AfxGetApp();
    if (!application) return std::nullopt;
    return application->ExitInstance();
}

}  // namespace afx
