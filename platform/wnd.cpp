/*
 * Maps the Windows window calls onto the wrapped wxWidgets window. Messages go first through the
 * message maps and, when no handler takes them, to DefWindowProc, whose defaults the On...
 * handlers also reach. A dialog keeps pointers to the control members DDX_Control bound to it, and
 * each control points back, so Detach and a control's destructor unhook the other side. Before
 * Attach or after Detach, most calls do nothing or give an empty value.
 */
#include "platform/wnd.h"

#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include "platform/dialog_window.h"
#include "platform/native.h"
#include "platform/paint_dc.h"
#include "platform/win_app.h"
#include "platform/window_lifetime.h"

namespace afx {

wxWindow* NativeWindow(const CWnd& window) { return window.m_window; }

wxMenu* NativeSystemMenu(const CWnd& window) {
    // Only a DialogWindow has a system menu popup; any other window, or none, gives null.
    auto* dialog = dynamic_cast<DialogWindow*>(NativeWindow(window));
    return dialog ? dialog->SystemMenuPopup() : nullptr;
}

}  // namespace afx

namespace {

afx::DialogWindow* AsDialog(wxWindow* window) { return dynamic_cast<afx::DialogWindow*>(window); }

}  // namespace

CWnd::CWnd() = default;

// A control member that goes before its dialog's window does (as members go
// before the dialog's own destructor runs) must not be reached through it.
CWnd::~CWnd() {
    if (m_boundTo) std::erase(m_boundTo->m_boundControls, this);
}

// Only records the pointer: a window attached before is neither detached nor destroyed.
void CWnd::Attach(wxWindow* window) { m_window = window; }

void CWnd::Detach() {
    // Each bound control loses both its window and its pointer to this dialog, so neither side
    // points at the other afterwards.
    for (CWnd* control : m_boundControls) {
        control->m_window = nullptr;
        control->m_boundTo = nullptr;
    }
    m_boundControls.clear();
    m_window = nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A handler that takes the message sets result; otherwise the default processing gives the
    // value.
    if (HandleByMessageMap(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The window is captured by value so that the queued call can tell whether this object was
    // detached or now wraps another window.
    wxWindow* window = m_window;
    if (!window) return false;
    // The queued call runs on the interface thread once the events waiting now are handled.
    window->CallAfter([this, window, message, wParam, lParam] {
        // Dropped when wxWidgets is about to delete the window, or when m_window changed, which
        // includes null after Detach.
        if (afx::IsScheduledForDestruction(*window) || m_window != window) return;
        SendMessage(message, wParam, lParam);
    });
    // True means queued, not handled; false only when no window is attached.
    return true;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            // Only a DialogWindow carries out system commands; other windows ignore them.
            if (afx::DialogWindow* dialog = AsDialog(m_window)) {
                dialog->DefaultSystemCommand(static_cast<UINT>(wParam), lParam);
            }
            return 0;
        case WM_PAINT: {
            // The default painting only creates a paint DC for this window and lets it go at once.
            CPaintDC dc(this);
            return 0;
        }
        case WM_ICONERASEBKGND:
            // wParam carries the DC as a pointer; zero skips the erase, and 1 is returned either
            // way.
            if (wParam) reinterpret_cast<HDC>(wParam)->EraseBackground(*this);
            return 1;
        case WM_CLOSE:
            // Closing destroys the window unless a WM_CLOSE handler takes the message first.
            DestroyWindow();
            return 0;
        case WM_COMMAND: {
            // Commands no window takes go to the application, as ID_HELP does.
            LRESULT result = 0;
            // Without an application, or when its map takes nothing, the result stays 0.
            if (CWinApp* app = AfxGetApp()) app->HandleByMessageMap(message, wParam, lParam, result);
            return result;
        }
        default:
            // WM_SHOWWINDOW, WM_DESTROY and WM_QUERYDRAGICON have no default work, so
            // OnQueryDragIcon yields a null cursor.
            return 0;
    }
}

// These let a derived handler fall back to the default processing of the same message.
void CWnd::OnSysCommand(UINT id, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, id, lParam); }

void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

// show travels as 1 or 0 in wParam, as WM_SHOWWINDOW carries it.
void CWnd::OnShowWindow(bool show, UINT status) { DefWindowProc(WM_SHOWWINDOW, show ? 1 : 0, status); }

void CWnd::OnDestroy() { DefWindowProc(WM_DESTROY, 0, 0); }

HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(DefWindowProc(WM_QUERYDRAGICON, 0, 0)); }

void CWnd::SetWindowText(const std::string& text) {
    if (!m_window) return;
    const wxString value = wxString::FromUTF8(text);
    // A text entry takes ChangeValue, which sets the text without sending a text-change event;
    // other windows show the text as their label.
    if (auto* entry = dynamic_cast<wxTextEntry*>(m_window)) {
        entry->ChangeValue(value);
    } else {
        m_window->SetLabel(value);
    }
}

void CWnd::EnableWindow(bool enable) {
    if (m_window) m_window->Enable(enable);
}

void CWnd::GetClientRect(CRect* rect) const {
    // Without a window the rectangle is all zeros; the origin is always 0,0.
    const wxSize size = m_window ? m_window->GetClientSize() : wxSize(0, 0);
    *rect = CRect{0, 0, size.x, size.y};
}

void CWnd::MoveWindow(int x, int y, int width, int height) {
    if (m_window) m_window->SetSize(x, y, width, height);
}

void CWnd::CalcWindowRect(CRect* rect) const {
    if (!m_window) return;
    // Only the size grows, so left and top stay: if the frame adds 8 by 28 to a 200 by 100 client,
    // right becomes left + 208 and bottom top + 128.
    const wxSize outer = m_window->ClientToWindowSize(wxSize(rect->Width(), rect->Height()));
    rect->right = rect->left + outer.x;
    rect->bottom = rect->top + outer.y;
}

void CWnd::CenterWindow() {
    if (m_window) m_window->Centre();
}

bool CWnd::IsIconic() const {
    // Only a top-level window can be minimised; a control, or no window, reports false.
    const auto* frame = dynamic_cast<const wxTopLevelWindow*>(m_window);
    return frame && frame->IsIconized();
}

namespace {

wxRadioButton* RadioButton(wxWindow* dialog, int id) {
    // Null for no dialog, no window of that id, or a window that is not a radio button.
    return dialog ? dynamic_cast<wxRadioButton*>(dialog->FindWindow(id)) : nullptr;
}

}  // namespace

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // A checkId outside first..last checks nothing, and the loop below then clears every checked
    // button of the range.
    if (wxRadioButton* check = RadioButton(m_window, checkId); check && firstId <= checkId && checkId <= lastId) {
        check->SetValue(true);
    }
    // Checking one button clears the others of its group by itself; buttons
    // of the range outside that group are cleared here.
    for (int id = firstId; id <= lastId; ++id) {
        wxRadioButton* button = RadioButton(m_window, id);
        if (button && id != checkId && button->GetValue()) button->SetValue(false);
    }
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    // Scans in id order, so the lowest checked id wins when several are checked.
    for (int id = firstId; id <= lastId; ++id) {
        const wxRadioButton* button = RadioButton(m_window, id);
        if (button && button->GetValue()) return id;
    }
    // Also 0 when no button of the range exists.
    return 0;
}

HICON CWnd::SetIcon(HICON icon, bool bigIcon) {
    afx::DialogWindow* dialog = AsDialog(m_window);
    // Only a dialog keeps icons; other windows change nothing and return null.
    return dialog ? dialog->SetDialogIcon(icon, bigIcon) : nullptr;
}

CMenu* CWnd::GetSystemMenu() const {
    afx::DialogWindow* dialog = AsDialog(m_window);
    return dialog ? dialog->SystemMenu() : nullptr;
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    long icon = wxICON_NONE;
    // Any icon bits other than exclamation or question show no icon.
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) icon = wxICON_EXCLAMATION;
    if ((type & MB_ICONMASK) == MB_ICONQUESTION) icon = wxICON_QUESTION;
    // Any button type other than MB_YESNOCANCEL shows a single OK button.
    const bool question = (type & MB_TYPEMASK) == MB_YESNOCANCEL;
    wxMessageDialog box(m_window, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                        (question ? wxYES_NO | wxCANCEL : long{wxOK}) | icon);
    const int answer = box.ShowModal();
    // As on Windows, a box with one button gives that button however it was
    // closed, and a question closed without an answer is cancelled.
    if (!question) return IDOK;
    if (answer == wxID_YES) return IDYES;
    if (answer == wxID_NO) return IDNO;
    return IDCANCEL;
}

bool CWnd::DestroyWindow() {
    if (!m_window) return false;
    // WM_DESTROY runs through the message maps while the window and its bound controls are still
    // attached, so OnDestroy handlers can reach them.
    SendMessage(WM_DESTROY);
    wxWindow* window = m_window;
    // The DialogWindow is released from this object before the pointers are cleared.
    if (afx::DialogWindow* dialog = AsDialog(window)) dialog->Release();
    // Detach clears this object and its bound controls before Destroy, so later calls on them find
    // no window.
    Detach();
    window->Destroy();
    return true;
}

UINT GetDpiForWindow(const CWnd& window) {
    constexpr int kStandardDpi = 96;
    const wxWindow* native = afx::NativeWindow(window);
    // FromDIP scales 96 by the window's content scale, e.g. 144 on a Windows display at 150 %;
    // without a window it stays 96.
    return static_cast<UINT>(native ? native->FromDIP(kStandardDpi) : kStandardDpi);
}
