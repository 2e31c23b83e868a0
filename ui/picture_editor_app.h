// The application: runs the main dialog and ends when it closes.
#pragma once

#include <optional>

#include "platform/win_app.h"

class CPictureEditorApp : public CWinApp {
public:
    // --help and --version print to the terminal; the editor does not start.
    std::optional<int> RunWithoutWindows() override;
    bool InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CPictureEditorApp theApp;
