// The application object. The program defines exactly one, as a global; the
// layer's entry point runs its InitInstance once the platform is up, and the
// process ends when InitInstance returns false (or, after true, when the last
// window closes).
#pragma once

#include <string>

#include "platform/message_map.h"
#include "platform/win_types.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual bool InitInstance();
    // The process's exit status.
    virtual int ExitInstance();

    HICON LoadIcon(UINT id) const;
    // Names where settings would be kept. This platform keeps none and
    // writes nothing; the name is only remembered.
    void SetRegistryKey(const std::string& key) { m_registryKey = key; }
    const std::string& GetRegistryKey() const { return m_registryKey; }

    // The program ships no help file and this platform has no help viewer,
    // so there is never a help window to open or to close.
    void WinHelp(DWORD data, UINT command);
    afx_msg void OnHelp();

    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_registryKey;
};

CWinApp* AfxGetApp();

// Windows needs these before dialogs with common controls or ActiveX
// controls; the controls of this platform need nothing.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
bool InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
void AfxEnableControlContainer();

// SM_CXICON and SM_CYICON: the size of a large icon.
int GetSystemMetrics(int index);
