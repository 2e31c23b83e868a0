#include "platform/win_app.h"

#include <wx/settings.h>

#include "platform/icon_data.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp() { g_application = this; }

CWinApp::~CWinApp() {
    if (g_application == this) g_application = nullptr;
}

CWinApp* AfxGetApp() { return g_application; }

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const { return afx::LoadIconResource(id); }

void CWinApp::WinHelp(DWORD, UINT) {}

void CWinApp::OnHelp() { WinHelp(0, HELP_FINDER); }

bool InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return true; }

void AfxEnableControlContainer() {}

int GetSystemMetrics(int index) {
    // Windows' large icons are 32 pixels square.
    constexpr int kLargeIconSize = 32;
    switch (index) {
        case SM_CXICON: {
            const int size = wxSystemSettings::GetMetric(wxSYS_ICON_X);
            return size > 0 ? size : kLargeIconSize;
        }
        case SM_CYICON: {
            const int size = wxSystemSettings::GetMetric(wxSYS_ICON_Y);
            return size > 0 ? size : kLargeIconSize;
        }
        default:
            return 0;
    }
}
