// A dialog built from a template of the program's resources: modal with
// DoModal, or modeless with Create.
#pragma once

#include "platform/wnd.h"

class CDialog;

// Binds dialog controls to members (DDX_Control) when a dialog initialises.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate) : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members; false: members to controls
};

// Makes control the wrapper of the dialog's control with this id.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog, runs it in a modal loop until EndDialog, destroys
    // it, and returns what EndDialog was given (-1 if it could not be created).
    virtual INT_PTR DoModal();
    // Creates the dialog without a modal loop; it shows itself when its
    // template says WS_VISIBLE.
    bool Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);
    // Dialog units of this dialog's font to pixels, as a template's
    // positions and sizes are converted.
    void MapDialogRect(CRect* rect) const;

    // Runs once the controls exist, before the dialog is shown. True: the
    // focus goes to the first control with a tab stop.
    virtual bool OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    bool CreateFromTemplate(UINT templateId, CWnd* parent);

    UINT m_templateId;
    CWnd* m_parent;
    bool m_modal = false;
};
