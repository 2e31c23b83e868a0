/*
 * Keeps the live application object in a file-local pointer that AfxGetApp returns, splits the
 * stored arguments into flags and values for a CCommandLineInfo, and answers the Windows calls
 * this layer accepts with no-ops or with wxWidgets' own metrics.
 */
#include "platform/win_app.h"

#include <utility>

#include <wx/settings.h>

#include "platform/icon_data.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp() { g_application = this; }

CWinApp::~CWinApp() {
    // The pointer is cleared only if it still names this object, so a newer application registered
    // meanwhile stays reachable.
    if (g_application == this) g_application = nullptr;
}

CWinApp* AfxGetApp() { return g_application; }

std::optional<int> CWinApp::RunWithoutWindows() { return std::nullopt; }

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const { return afx::LoadIconResource(id); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        // A lone "-" is a value, not a flag, since a flag needs a character after the dash: "-v"
        // gives flag "v", "-" gives value "-".
        const bool flag = argument.size() > 1 && argument[0] == '-';
        // last is true only for the final argument, where i + 1 equals the count.
        info.ParseParam(flag ? argument.substr(1) : argument, flag, i + 1 == m_arguments.size());
    }
}

void CCommandLineInfo::ParseParam(const std::string& param, bool flag, bool) {
    // Only the first value is kept; an empty first value leaves the name empty, so the next value
    // takes its place.
    if (!flag && m_strFileName.IsEmpty()) m_strFileName = param;
}

void afx::SetCommandLine(CWinApp& application, std::vector<std::string> arguments) {
    application.m_arguments = std::move(arguments);
}

void CWinApp::WinHelp(DWORD, UINT) {}

// HELP_FINDER asks for the help contents; WinHelp does nothing with it.
void CWinApp::OnHelp() { WinHelp(0, HELP_FINDER); }

bool InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return true; }

void AfxEnableControlContainer() {}

int GetSystemMetrics(int index) {
    // Windows' large icons are 32 pixels square.
    constexpr int kLargeIconSize = 32;
    switch (index) {
        case SM_CXSCREEN:
            return wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
        case SM_CYSCREEN:
            return wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
        case SM_CXICON: {
            const int size = wxSystemSettings::GetMetric(wxSYS_ICON_X);
            // A metric wxWidgets cannot report comes back as zero or less, and the 32-pixel size
            // is used instead.
            return size > 0 ? size : kLargeIconSize;
        }
        case SM_CYICON: {
            const int size = wxSystemSettings::GetMetric(wxSYS_ICON_Y);
            return size > 0 ? size : kLargeIconSize;
        }
        default:
            // Any other index reports 0.
            return 0;
    }
}
