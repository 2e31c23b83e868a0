/*
 * Forwards the entry point's start-up steps to the application object that AfxGetApp returns. It
 * picks the spoken language first, then hands over the command line before the instance starts.
 */
#include "platform/app_start.h"

#include <utility>

#include "platform/program_language.h"
#include "platform/user_language.h"
#include "platform/win_app.h"

namespace afx {

void SpeakUserLanguage(const std::vector<std::string>& arguments) {
    const std::optional<std::string> option = tavix::platform::LanguageOption(arguments);
    // A --lang value that names no known language gives nullopt, so the system language is used,
    // just as when there is no option at all.
    const std::optional<tavix::Language> chosen = option ? tavix::LanguageOfOption(*option) : std::nullopt;
    tavix::platform::SpeakLanguage(chosen.value_or(tavix::platform::SystemLanguage()));
}

std::optional<int> RunApplicationWithoutWindows(std::vector<std::string> arguments) {
    CWinApp* application = AfxGetApp();
    if (!application) return std::nullopt;
    // The arguments are moved into the application before RunWithoutWindows reads them.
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
