// The application object. The program defines exactly one, as a global; the
// layer's entry point runs its InitInstance once the platform is up, and the
// process ends when InitInstance returns false (or, after true, when the last
// window closes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/message_map.h"
#include "platform/win_types.h"

class CWnd;
class CWinApp;

// What the program was started with, as CWinApp::ParseCommandLine reads it:
// the first argument that is not a flag names a file to open.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // Called for each argument, in order. flag: it began with '-', which is
    // taken off; last: no argument follows.
    virtual void ParseParam(const std::string& param, bool flag, bool last);

    CString m_strFileName;
};

namespace afx {
// The program's arguments, UTF-8, without the program's name: given by the
// entry point once the platform has taken its own.
void SetCommandLine(CWinApp& application, std::vector<std::string> arguments);
}  // namespace afx

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Runs before the platform brings up anything of its windows, with the
    // arguments ParseCommandLine reads: a program asked only for text (its
    // usage, its version) prints it here and returns the exit status, so that
    // it answers without a display. Nothing: the program starts as usual.
    virtual std::optional<int> RunWithoutWindows();
    virtual bool InitInstance();
    // The process's exit status.
    virtual int ExitInstance();

    HICON LoadIcon(UINT id) const;
    // Hands each of the program's arguments to info.ParseParam.
    void ParseCommandLine(CCommandLineInfo& info) const;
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
    friend void afx::SetCommandLine(CWinApp& application, std::vector<std::string> arguments);

    std::string m_registryKey;
    std::vector<std::string> m_arguments;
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

// SM_CXSCREEN and SM_CYSCREEN: the size of the screen; SM_CXICON and
// SM_CYICON: the size of a large icon.
int GetSystemMetrics(int index);
