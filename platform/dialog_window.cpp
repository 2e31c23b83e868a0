#include "platform/dialog_window.h"

#include <algorithm>

#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/iconbndl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/translation.h"
#include "platform/bar_gauge.h"
#include "platform/icon_data.h"
#include "platform/picture_static.h"
#include "platform/wnd.h"

#ifdef __WXMSW__
#include "platform/win32_menu.h"
#endif

namespace afx {
namespace {

// A static without mnemonics (SS_NOPREFIX) shows an '&' as it is, whenever
// its text is set: a file name may hold one.
class PlainStaticText : public wxStaticText {
public:
    using wxStaticText::wxStaticText;
    void SetLabel(const wxString& label) override {
        wxStaticText::SetLabel(EscapeMnemonics(label));
        // A text shortened with an ellipsis shows whole in its tooltip.
        const bool shortened = HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START) &&
                               GetTextExtent(label).x > GetClientSize().x;
        if (shortened) {
            SetToolTip(label);
        } else {
            UnsetToolTip();
        }
    }
};

long FrameStyle(const DialogTemplate& dialogTemplate) {
    long style = 0;
    if (dialogTemplate.style & WS_CAPTION) style |= wxCAPTION;
    if (dialogTemplate.style & WS_SYSMENU) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (dialogTemplate.style & WS_MINIMIZEBOX) style |= wxMINIMIZE_BOX;
#ifdef __WXMSW__
    if (dialogTemplate.style & WS_MAXIMIZEBOX) style |= wxMAXIMIZE_BOX;
#endif
    // Elsewhere a dialog with a modal frame has a fixed size, which window
    // managers will not maximise: a maximise box would do nothing.
    if (dialogTemplate.exStyle & WS_EX_APPWINDOW) style |= wxDIALOG_NO_PARENT;
    return style;
}

wxFont DialogFont(const DialogTemplate& dialogTemplate) {
#ifdef __WXMSW__
    return wxFont(wxFontInfo(dialogTemplate.fontPointSize).FaceName(wxString::FromUTF8(dialogTemplate.fontFace)));
#else
    // "MS Shell Dlg" names the dialog font of Windows; the desktop's own
    // interface font stands in for it, at the template's size.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(dialogTemplate.fontPointSize);
    return font;
#endif
}

}  // namespace

DialogWindow::DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(tavix::Message(dialogTemplate.caption).Text()), wxDefaultPosition, wxDefaultSize,
               FrameStyle(dialogTemplate)),
      m_owner(&owner),
      m_template(dialogTemplate) {
    // Dialog units are a quarter of the font's average character width and
    // an eighth of its height, so the font must be set before any size.
    SetFont(DialogFont(dialogTemplate));
    SetClientSize(ConvertDialogToPixels(wxSize(dialogTemplate.cx, dialogTemplate.cy)));
    CreateControls();
    if (dialogTemplate.style & WS_SYSMENU) BuildSystemMenu();
    Centre();

    Bind(wxEVT_BUTTON, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_RADIOBUTTON, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_CHECKBOX, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_CHAR_HOOK, &DialogWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &DialogWindow::OnCloseWindow, this);
    Bind(wxEVT_PAINT, &DialogWindow::OnPaintWindow, this);
    Bind(wxEVT_ICONIZE, &DialogWindow::OnIconizeWindow, this);
    // The CDialog runs its own initialisation right after creation.
    Bind(wxEVT_INIT_DIALOG, [](wxInitDialogEvent&) {});
#ifndef __WXMSW__
    Bind(wxEVT_CONTEXT_MENU, &DialogWindow::OnContextMenu, this);
    Bind(wxEVT_MENU, &DialogWindow::OnSystemMenuItem, this);
#endif
}

DialogWindow::~DialogWindow() {
    if (m_owner) m_owner->Detach();
}

void DialogWindow::CreateControls() {
    // Controls are created in template order, which is also the tab order.
    for (size_t i = 0; i < m_template.controlCount; ++i) {
        const ControlTemplate& control = m_template.controls[i];
        wxWindow* window = CreateControl(control);
        if (!(control.style & WS_TABSTOP)) window->DisableFocusFromKeyboard();
    }
}

wxWindow* DialogWindow::CreateControl(const ControlTemplate& control) {
    const wxPoint position = ConvertDialogToPixels(wxPoint(control.x, control.y));
    const wxSize size = ConvertDialogToPixels(wxSize(control.cx, control.cy));
    const wxWindowID id = control.id < 0 ? wxID_ANY : control.id;
    // Templates hold the Simplified Chinese text; the user reads their own language.
    const wxString text = wxString::FromUTF8(tavix::Message(control.text).Text());
    switch (control.kind) {
        case ControlKind::PushButton:
            return new wxButton(this, id, text, position, size);
        case ControlKind::DefPushButton: {
            auto* button = new wxButton(this, id, text, position, size);
            button->SetDefault();
            m_defaultCommand = control.id;
            return button;
        }
        case ControlKind::Edit:
            return new wxTextCtrl(this, id, wxString(), position, size,
                                  control.style & WS_BORDER ? 0L : long{wxBORDER_NONE});
        case ControlKind::Static: {
            long ellipsis = 0;
            if (control.style & SS_ENDELLIPSIS) ellipsis = wxST_ELLIPSIZE_END;
            if (control.style & SS_PATHELLIPSIS) ellipsis = wxST_ELLIPSIZE_MIDDLE;
            const long style = wxST_NO_AUTORESIZE | ellipsis;
            wxStaticText* label = control.style & SS_NOPREFIX
                                      ? new PlainStaticText(this, id, wxString(), position, size, style)
                                      : new wxStaticText(this, id, wxString(), position, size, style);
            label->SetLabel(text);
            return label;
        }
        case ControlKind::AutoRadioButton: {
            // A radio group runs from a button with WS_GROUP to the next one.
            const long group = control.style & WS_GROUP ? long{wxRB_GROUP} : 0L;
            auto* button = new wxRadioButton(this, id, text, position, size, group);
            // GTK cannot draw a radio button below its own minimum size; grow
            // it to that size around the same middle, where clicks aim.
            const wxSize needed = button->GetBestSize();
            if (needed.x > size.x || needed.y > size.y) {
                const wxSize grown(std::max(size.x, needed.x), std::max(size.y, needed.y));
                button->SetSize(wxRect(position - (grown - size) / 2, grown));
            }
            return button;
        }
        case ControlKind::AutoCheckBox:
            return new wxCheckBox(this, id, text, position, size);
        case ControlKind::Icon: {
            // Like a Windows icon control, it takes the icon's own size.
            const HICON icon = LoadIconResource(control.icon);
            return new wxStaticBitmap(this, id, icon ? wxBitmapBundle(icon->icon) : wxBitmapBundle(), position);
        }
        case ControlKind::Bitmap: {
            auto* picture = new PictureStatic(this, id, position, size, (control.style & SS_NOTIFY) != 0);
            picture->SetLabel(text);
            return picture;
        }
        case ControlKind::ProgressBar:
            return new BarGauge(this, id, position, size);
    }
    return nullptr;
}

wxWindow* DialogWindow::FirstTabStop() const {
    for (size_t i = 0; i < m_template.controlCount; ++i) {
        const ControlTemplate& control = m_template.controls[i];
        if (control.style & WS_TABSTOP && control.id >= 0) return FindWindow(control.id);
    }
    return nullptr;
}

int DialogWindow::FocusedButtonOr(int id) const {
    const auto* button = dynamic_cast<wxButton*>(FindFocus());
    return button && button->GetParent() == this ? button->GetId() : id;
}

void DialogWindow::SendCommand(int id) {
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED));
}

void DialogWindow::OnControlClicked(wxCommandEvent& event) {
    if (!m_owner) return;
    SendCommand(event.GetId());
}

// The keys of a Windows dialog: Esc cancels, Enter presses the focused push
// button or else the default one, F1 asks for help, Alt+Space opens the
// system menu. Many window managers keep Alt+Space for their own window
// menu, which lacks the dialog's commands; a right click still opens ours.
void DialogWindow::OnCharHook(wxKeyEvent& event) {
    if (!m_owner || event.GetModifiers() & ~wxMOD_ALT) {
        event.Skip();
        return;
    }
    const bool alt = event.GetModifiers() == wxMOD_ALT;
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            if (alt) break;
            SendCommand(IDCANCEL);
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (alt) break;
            SendCommand(FocusedButtonOr(m_defaultCommand));
            return;
        case WXK_F1:
            if (alt) break;
            SendCommand(ID_HELP);
            return;
#ifndef __WXMSW__
        case WXK_SPACE:
            if (!alt || !m_systemMenuItems) break;
            PopupMenu(&m_systemMenuItems->menu, wxPoint(0, 0));
            return;
#endif
        default:
            break;
    }
    event.Skip();
}

void DialogWindow::OnCloseWindow(wxCloseEvent&) {
    if (m_owner) {
        m_owner->SendMessage(WM_CLOSE);
    } else {
        Destroy();
    }
}

void DialogWindow::OnPaintWindow(wxPaintEvent&) {
    if (m_owner) {
        m_owner->SendMessage(WM_PAINT);
    } else {
        wxPaintDC dc(this);
    }
}

// A minimised window shows the image its dialog gives for dragging it.
void DialogWindow::OnIconizeWindow(wxIconizeEvent& event) {
    if (m_owner && event.IsIconized()) {
        if (const auto icon = reinterpret_cast<HICON>(m_owner->SendMessage(WM_QUERYDRAGICON))) SetIcon(icon->icon);
    }
    event.Skip();
}

HICON DialogWindow::SetDialogIcon(HICON icon, bool bigIcon) {
    HICON& slot = bigIcon ? m_bigIcon : m_smallIcon;
    const HICON previous = slot;
    slot = icon;
    wxIconBundle icons;
    if (m_smallIcon) icons.AddIcon(m_smallIcon->icon);
    if (m_bigIcon) icons.AddIcon(m_bigIcon->icon);
    SetIcons(icons);
    return previous;
}

#ifdef __WXMSW__

void DialogWindow::BuildSystemMenu() {
    m_systemMenuItems = std::make_unique<SystemMenuItems>();
    m_systemMenuItems->menu = win32::SystemMenu(GetHWND());
    m_systemMenu = std::make_unique<CMenu>(*m_systemMenuItems);
}

wxMenu* DialogWindow::SystemMenuPopup() { return nullptr; }

void DialogWindow::DefaultSystemCommand(UINT command, LPARAM lParam) {
    wxDialog::MSWWindowProc(WM_SYSCOMMAND, command, lParam);
}

WXLRESULT DialogWindow::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message == WM_SYSCOMMAND && m_owner) return m_owner->SendMessage(message, wParam, lParam);
    return wxDialog::MSWWindowProc(message, wParam, lParam);
}

#else

// GTK leaves the window menu to the window manager, which knows nothing of
// the dialog's own commands, so the dialog carries a system menu of its own
// with the window commands a fixed-size dialog can carry out here.
void DialogWindow::BuildSystemMenu() {
    m_systemMenuItems = std::make_unique<SystemMenuItems>();
    m_systemMenu = std::make_unique<CMenu>(*m_systemMenuItems);
    if (m_template.style & WS_MINIMIZEBOX) {
        m_systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, tavix::Message("最小化(&N)"));
        m_systemMenu->AppendMenu(MF_SEPARATOR);
    }
    m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, tavix::Message("关闭(&C)\tAlt+F4"));
}

wxMenu* DialogWindow::SystemMenuPopup() { return m_systemMenuItems ? &m_systemMenuItems->menu : nullptr; }

void DialogWindow::DefaultSystemCommand(UINT command, LPARAM) {
    switch (command & 0xFFF0) {
        case SC_MINIMIZE:
            Iconize(true);
            break;
        case SC_CLOSE:
            Close();
            break;
        default:
            break;
    }
}

// A right click on the dialog itself, not on one of its controls, opens the
// system menu where the click was.
void DialogWindow::OnContextMenu(wxContextMenuEvent& event) {
    if (event.GetEventObject() != this || !m_systemMenuItems) {
        event.Skip();
        return;
    }
    const wxPoint position = event.GetPosition();
    PopupMenu(&m_systemMenuItems->menu, position == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(position));
}

void DialogWindow::OnSystemMenuItem(wxCommandEvent& event) {
    const int position = event.GetId() - SystemMenuItems::kFirstItemId;
    if (!m_owner || !m_systemMenuItems || position < 0 ||
        position >= static_cast<int>(m_systemMenuItems->commands.size())) {
        event.Skip();
        return;
    }
    m_owner->SendMessage(WM_SYSCOMMAND, m_systemMenuItems->commands[static_cast<size_t>(position)]);
}

#endif

}  // namespace afx
