/*
 * Runs dialogs on a native DialogWindow built from a resource template. CreateFromTemplate makes
 * the window, attaches it and calls OnInitDialog, whose UpdateData(false) lets DoDataExchange bind
 * members with DDX_Control. DoModal then runs a modal loop and destroys the window, while Create
 * shows it only when its template is visible. OK and Cancel reach EndDialog through the message
 * map.
 */
#include "platform/dialog.h"

#include "platform/dialog_window.h"
#include "platform/native.h"
#include "platform/resources.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // An already attached wrapper is left alone, so repeated UpdateData calls do not rebind it. An
    // id that finds nothing, or finds the dialog itself, binds nothing.
    if (control.m_window) return;
    CDialog& dialog = *dx->m_pDlgWnd;
    wxWindow* native = dialog.m_window ? dialog.m_window->FindWindow(id) : nullptr;
    if (!native || native == dialog.m_window) return;
    control.Attach(native);
    control.m_boundTo = &dialog;
    dialog.m_boundControls.push_back(&control);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

namespace {

afx::DialogWindow* AsDialog(wxWindow* window) { return dynamic_cast<afx::DialogWindow*>(window); }

}  // namespace

bool CDialog::CreateFromTemplate(UINT templateId, CWnd* parent) {
    // Creating again while a window is attached fails, so DoModal then returns -1.
    if (m_window) return false;
    const afx::DialogTemplate* dialogTemplate = afx::FindDialogTemplate(templateId);
    if (!dialogTemplate) return false;
    auto* window = new afx::DialogWindow(*this, *dialogTemplate, parent ? afx::NativeWindow(*parent) : nullptr);
    Attach(window);
    if (OnInitDialog()) {
        if (wxWindow* first = window->FirstTabStop()) first->SetFocus();
    }
    return true;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_parent = parent;
    if (!CreateFromTemplate(templateId, parent)) return false;
    afx::DialogWindow* window = AsDialog(m_window);
    if (window->Template().style & WS_VISIBLE) window->Show();
    return true;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(m_templateId, m_parent)) return -1;
    m_modal = true;
    const int result = AsDialog(m_window)->ShowModal();
    m_modal = false;
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int result) {
    afx::DialogWindow* window = AsDialog(m_window);
    if (!window) return;
    // Without a running modal loop, the return code is stored and the window is only hidden; it
    // stays alive until DestroyWindow.
    if (m_modal && window->IsModal()) {
        window->EndModal(result);
    } else {
        window->SetReturnCode(result);
        window->Hide();
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(&dx);
    // The result is true whatever DoDataExchange does, so OnOK always reaches EndDialog.
    return true;
}

void CDialog::MapDialogRect(CRect* rect) const {
    if (!m_window) return;
    const wxPoint topLeft = m_window->ConvertDialogToPixels(wxPoint(rect->left, rect->top));
    const wxPoint bottomRight = m_window->ConvertDialogToPixels(wxPoint(rect->right, rect->bottom));
    *rect = CRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool CDialog::OnInitDialog() { return UpdateData(false); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing a dialog by its close box or system menu cancels it.
    if (message == WM_CLOSE) return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return CWnd::DefWindowProc(message, wParam, lParam);
}
