// The application: runs the main dialog and ends when it closes.
#pragma once

#include "platform/win_app.h"

class CPictureEditorApp : public CWinApp {
public:
    bool InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CPictureEditorApp theApp;
