#include "platform/dialog_window.h"

#include <algorithm>
#include <cmath>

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
#include "platform/input_method.h"
#include "platform/picture_static.h"
#include "platform/text_baseline.h"
#include "platform/user_language.h"
#include "platform/wnd.h"

#ifdef __WXMSW__
#include "platform/win32_dialog_class.h"
#include "platform/win32_menu.h"
#endif

namespace afx {
namespace {

// A dialog unit is a quarter of the font's average letter width and an
// eighth of its height.
const wxSize kDialogUnitsPerBase(4, 8);

// units * base / per, rounded to the nearest pixel, halves away from zero,
// as wxWidgets and Windows round dialog units.
int UnitsToPixels(int units, int base, int per) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / per));
}

// wxWidgets finds a label's default font and colours by building a whole
// top-level window around a new label, each time it is asked; every label
// asks once as it takes the dialog's font. They are the same for every label,
// so they are found once. Made in two steps (default constructor, then
// Create), so that wxWidgets calls this class's lookup during Create.
class DialogStaticText : public wxStaticText {
public:
    wxVisualAttributes GetDefaultAttributes() const override {
        static const wxVisualAttributes attributes = wxStaticText::GetDefaultAttributes();
        return attributes;
    }
};

// A static without mnemonics (SS_NOPREFIX) shows an '&' as it is, whenever
// its text is set: a file name may hold one.
class PlainStaticText : public DialogStaticText {
public:
    void SetLabel(const wxString& label) override {
        DialogStaticText::SetLabel(EscapeMnemonics(label));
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
    m_dialogUnitBase = ConvertDialogToPixels(kDialogUnitsPerBase);
    {
        // An edit box asks its context for text as it is made: GTK would
        // make the user's input method's context for it there.
        const BuiltInInputMethodWhileRealizing builtIn;
        CreateControls();
    }
    PlaceControls();
    if (dialogTemplate.style & WS_SYSMENU) BuildSystemMenu();
    ShowIcons();
    Centre();

    Bind(wxEVT_BUTTON, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_RADIOBUTTON, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_CHECKBOX, &DialogWindow::OnControlClicked, this);
    Bind(wxEVT_CHAR_HOOK, &DialogWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &DialogWindow::OnCloseWindow, this);
    Bind(wxEVT_PAINT, &DialogWindow::OnPaintWindow, this);
    Bind(wxEVT_ICONIZE, &DialogWindow::OnIconizeWindow, this);
    Bind(wxEVT_SHOW, &DialogWindow::OnShowWindowEvent, this);
    Bind(wxEVT_DPI_CHANGED, &DialogWindow::OnDpiChanged, this);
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
        m_controls.push_back(window);
    }
}

wxRect DialogWindow::TemplateRect(const ControlTemplate& control) const {
    return wxRect(DialogToPixels(wxPoint(control.x, control.y)), DialogToPixels(wxSize(control.cx, control.cy)));
}

// As ConvertDialogToPixels converts, from the base units measured once:
// wxWidgets measures the font's letters again at every conversion of a
// window with a font of its own, which cost more than making the controls.
wxPoint DialogWindow::DialogToPixels(const wxPoint& units) const {
    const wxSize pixels = DialogToPixels(wxSize(units.x, units.y));
    return wxPoint(pixels.x, pixels.y);
}

wxSize DialogWindow::DialogToPixels(const wxSize& units) const {
    return wxSize(UnitsToPixels(units.x, m_dialogUnitBase.x, kDialogUnitsPerBase.x),
                  UnitsToPixels(units.y, m_dialogUnitBase.y, kDialogUnitsPerBase.y));
}

// The first show realizes the dialog's windows: they join the user's input
// method at their first use, not all at once before the dialog is on the
// screen.
bool DialogWindow::Show(bool show) {
    const BuiltInInputMethodWhileRealizing builtIn;
    return wxDialog::Show(show);
}

wxWindow* DialogWindow::CreateControl(const ControlTemplate& control) {
    const wxRect rect = TemplateRect(control);
    const wxPoint position = rect.GetPosition();
    const wxSize size = rect.GetSize();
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
        case ControlKind::Edit: {
            auto* edit = new wxTextCtrl(this, id, wxString(), position, size,
                                        control.style & WS_BORDER ? 0L : long{wxBORDER_NONE});
            JoinInputMethodOnFocus(*edit);
            return edit;
        }
        case ControlKind::Static: {
            long ellipsis = 0;
            if (control.style & SS_ENDELLIPSIS) ellipsis = wxST_ELLIPSIZE_END;
            if (control.style & SS_PATHELLIPSIS) ellipsis = wxST_ELLIPSIZE_MIDDLE;
            const long alignment = control.style & SS_RIGHT ? long{wxALIGN_RIGHT} : 0L;
            const long style = wxST_NO_AUTORESIZE | ellipsis | alignment;
            DialogStaticText* label = control.style & SS_NOPREFIX ? new PlainStaticText : new DialogStaticText;
            label->Create(this, id, wxString(), position, size, style);
            label->SetLabel(text);
            return label;
        }
        case ControlKind::AutoRadioButton: {
            // A radio group runs from a button with WS_GROUP to the next one.
            const long group = control.style & WS_GROUP ? long{wxRB_GROUP} : 0L;
            return new wxRadioButton(this, id, text, position, size, group);
        }
        case ControlKind::AutoCheckBox:
            return new wxCheckBox(this, id, text, position, size);
        case ControlKind::Icon: {
            const HICON icon = LoadIconResource(control.icon);
            return new wxStaticBitmap(this, id, icon ? IconPicture(*icon) : wxBitmapBundle(), position);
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

// Where the template puts each control, in the dialog units of the font at
// the window's present DPI, and the client area the template gives.
void DialogWindow::PlaceControls() {
    for (size_t i = 0; i < m_template.controlCount; ++i) {
        const ControlTemplate& control = m_template.controls[i];
        wxWindow* window = m_controls[i];
        const wxRect rect = TemplateRect(control);
        switch (control.kind) {
            case ControlKind::Icon:
                // Like a Windows icon control, it takes the icon's own size:
                // the large icon's at the window's DPI.
                window->SetSize(wxRect(rect.GetPosition(), FromDIP(wxSize(kLargeIconSize, kLargeIconSize))));
                break;
            case ControlKind::AutoRadioButton: {
                // GTK cannot draw a radio button below its own minimum size;
                // grow it to that size around the same middle, where clicks aim.
                const wxSize needed = window->GetBestSize();
                const wxSize grown(std::max(rect.width, needed.x), std::max(rect.height, needed.y));
                window->SetSize(wxRect(rect.GetPosition() - (grown - rect.GetSize()) / 2, grown));
                break;
            }
            default:
                window->SetSize(rect);
                break;
        }
    }
    AlignTextBaselines();
    SetClientSize(DialogToPixels(wxSize(m_template.cx, m_template.cy)));
}

namespace {

bool HasTextBeside(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::AutoRadioButton || kind == ControlKind::AutoCheckBox;
}

}  // namespace

// A label, radio button or check box whose middle lies beside an edit box,
// in the template, moves up or down to put its text on the line of the
// box's text: each control places its text its own way, and the template's
// units cannot say where.
void DialogWindow::AlignTextBaselines() {
    for (size_t e = 0; e < m_template.controlCount; ++e) {
        const ControlTemplate& edit = m_template.controls[e];
        if (edit.kind != ControlKind::Edit) continue;
        const int line = m_controls[e]->GetPosition().y + TextBaseline(*m_controls[e]);
        for (size_t i = 0; i < m_template.controlCount; ++i) {
            const ControlTemplate& beside = m_template.controls[i];
            const int middle = beside.y + beside.cy / 2;
            if (!HasTextBeside(beside.kind) || middle < edit.y || middle >= edit.y + edit.cy) continue;
            wxWindow* window = m_controls[i];
            const wxPoint position = window->GetPosition();
            window->Move(position.x, line - TextBaseline(*window));
        }
    }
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
    if (!m_paintedOnce) {
        m_paintedOnce = true;
        CallAfter([] { LoadToolkitCatalogue(); });
    }
    if (m_owner) {
        m_owner->SendMessage(WM_PAINT);
    } else {
        wxPaintDC dc(this);
    }
}

// A minimised window shows the image its dialog gives for dragging it.
void DialogWindow::OnIconizeWindow(wxIconizeEvent& event) {
    if (m_owner && event.IsIconized()) {
        if (const auto icon = reinterpret_cast<HICON>(m_owner->SendMessage(WM_QUERYDRAGICON))) {
            SetIcons(WindowIcons(*icon, *icon, *this));
        }
    }
    event.Skip();
}

// GTK sends it once the window is mapped, Windows as it is about to show.
void DialogWindow::OnShowWindowEvent(wxShowEvent& event) {
    if (m_owner) m_owner->SendMessage(WM_SHOWWINDOW, event.IsShown() ? 1 : 0, 0);
    event.Skip();
}

HICON DialogWindow::SetDialogIcon(HICON icon, bool bigIcon) {
    HICON& slot = bigIcon ? m_bigIcon : m_smallIcon;
    const HICON previous = slot;
    slot = icon;
    ShowIcons();
    return previous;
}

// A dialog that sets no icon shows the program's own, as Windows shows the
// program file's icon for it; one that sets only one size shows it for both.
void DialogWindow::ShowIcons() {
    const HICON programIcon = ApplicationIconId() ? LoadIconResource(ApplicationIconId()) : nullptr;
    const HICON large = m_bigIcon ? m_bigIcon : m_smallIcon ? m_smallIcon : programIcon;
    const HICON small = m_smallIcon ? m_smallIcon : large;
    if (large) SetIcons(WindowIcons(*large, *small, *this));
#ifdef __WXMSW__
    // Windows' own dialogs, the file dialogs and message boxes, show the
    // program's icon too, at the sizes of the system's DPI: set once.
    static bool systemDialogsShowIt = false;
    if (programIcon && !systemDialogsShowIt) {
        win32::SetSystemDialogIcons(
            IconOfSize(*programIcon, wxSystemSettings::GetMetric(wxSYS_ICON_X)).GetHICON(),
            IconOfSize(*programIcon, wxSystemSettings::GetMetric(wxSYS_SMALLICON_X)).GetHICON());
        systemDialogsShowIt = true;
    }
#endif
}

// The font has followed the new DPI already: the controls take their places
// in its dialog units again, the window keeps its middle where it was, and
// the dialog hears of it (WM_DPICHANGED) to redo what it drew and arranged
// itself, as a dialog of Windows does.
void DialogWindow::OnDpiChanged(wxDPIChangedEvent&) {
    const wxPoint middle = GetRect().GetPosition() + GetSize() / 2;
    // The font's letters at the new DPI.
    m_dialogUnitBase = ConvertDialogToPixels(kDialogUnitsPerBase);
    PlaceControls();
    ShowIcons();
    SetPosition(middle - GetSize() / 2);
    if (m_owner) m_owner->SendMessage(WM_DPICHANGED);
    Refresh();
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
