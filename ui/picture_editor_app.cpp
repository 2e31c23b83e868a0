#include "ui/picture_editor_app.h"

#include "core/file_io.h"
#include "res/resource.h"
#include "ui/picture_editor_dlg.h"

BEGIN_MESSAGE_MAP(CPictureEditorApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CPictureEditorApp theApp;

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
