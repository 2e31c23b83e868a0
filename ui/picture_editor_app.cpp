#include "ui/picture_editor_app.h"

#include <string>

#include "core/file_io.h"
#include "core/messages.h"
#include "core/user_language.h"
#include "platform/console_output.h"
#include "res/resource.h"
#include "res/version.h"
#include "ui/editor_messages.h"
#include "ui/picture_editor_dlg.h"

namespace {

// The editor's arguments: an image to open, or a request for text only.
class EditorCommandLine : public CCommandLineInfo {
public:
    void ParseParam(const std::string& param, bool flag, bool last) override {
        // The flag's first '-' is taken off: "--help" arrives as "-help".
        if (m_languageFollows) {
            m_languageFollows = false;
            TakeLanguage(param);
        } else if (flag && param == "-lang") {
            m_languageFollows = true;
            if (last) TakeLanguage("");
        } else if (flag && param.rfind("-lang=", 0) == 0) {
            TakeLanguage(param.substr(6));
        } else if (flag && param == "-help") {
            m_help = true;
        } else if (flag && param == "-version") {
            m_version = true;
        } else {
            CCommandLineInfo::ParseParam(param, flag, last);
        }
    }

    bool m_help = false;
    bool m_version = false;
    // --lang with a name the program does not have: said instead of starting.
    std::optional<std::string> m_wrongLanguage;

private:
    // The language itself was taken before the program started.
    void TakeLanguage(const std::string& name) {
        if (!tavix::LanguageOfOption(name)) m_wrongLanguage = name;
    }

    bool m_languageFollows = false;
};

}  // namespace

BEGIN_MESSAGE_MAP(CPictureEditorApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CPictureEditorApp theApp;

std::optional<int> CPictureEditorApp::RunWithoutWindows() {
    EditorCommandLine commandLine;
    ParseCommandLine(commandLine);
    namespace messages = tavix::messages;
    if (commandLine.m_wrongLanguage) {
        afx::WriteToConsole(messages::kBadLanguage + *commandLine.m_wrongLanguage + "\n" + messages::kEditorUsage);
        return 2;
    }
    if (!commandLine.m_help && !commandLine.m_version) return std::nullopt;
    const std::string text = commandLine.m_help ? std::string(messages::kEditorUsage)
                                                : tavix::FillIn(messages::kEditorVersion, {TAVIX_PRODUCT_VERSION_TEXT});
    // A terminal or pipe that takes nothing must not look like success.
    return afx::WriteToConsole(text) ? 0 : 1;
}

bool CPictureEditorApp::InitInstance() {
    tavix::LetFileSizeLimitFailWrites();
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = static_cast<DWORD>(sizeof(controls));
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // The name is kept only: the editor stores no settings.
    SetRegistryKey("应用程序向导生成的本地应用程序");

    CPictureEditorDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;

    // The dialog was the program: end without a message loop of our own.
    return false;
}
