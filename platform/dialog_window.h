// The native dialog behind a CDialog: built from a template, it turns the
// platform's events into the messages of the dialog's message map.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/system_menu_items.h"
#include "platform/win_types.h"

class CWnd;

namespace afx {

class DialogWindow : public wxDialog {
public:
    DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate, wxWindow* parent);
    ~DialogWindow() override;

    const DialogTemplate& Template() const { return m_template; }
    // The first control of the template with a tab stop, or null.
    wxWindow* FirstTabStop() const;

    // From now on the window calls nothing of the CDialog that made it.
    void Release() { m_owner = nullptr; }

    CMenu* SystemMenu() { return m_systemMenu.get(); }
    wxMenu* SystemMenuPopup();
    // What the window does with a system command the dialog passed on.
    void DefaultSystemCommand(UINT command, LPARAM lParam);

    HICON SetDialogIcon(HICON icon, bool bigIcon);

    bool Show(bool show = true) override;

private:
    void CreateControls();
    wxWindow* CreateControl(const ControlTemplate& control);
    wxRect TemplateRect(const ControlTemplate& control) const;
    wxPoint DialogToPixels(const wxPoint& units) const;
    wxSize DialogToPixels(const wxSize& units) const;
    void PlaceControls();
    void AlignTextBaselines();
    void ShowIcons();
    void BuildSystemMenu();
    int FocusedButtonOr(int id) const;
    void SendCommand(int id);

    void OnControlClicked(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPaintWindow(wxPaintEvent& event);
    void OnIconizeWindow(wxIconizeEvent& event);
    void OnShowWindowEvent(wxShowEvent& event);
    void OnDpiChanged(wxDPIChangedEvent& event);
#ifdef __WXMSW__
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;
#else
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSystemMenuItem(wxCommandEvent& event);
#endif

    CWnd* m_owner;
    const DialogTemplate& m_template;
    std::vector<wxWindow*> m_controls;  // the template's controls, in its order
    bool m_paintedOnce = false;
    wxSize m_dialogUnitBase;  // the font's average letter at the window's DPI, as the controls were placed
    int m_defaultCommand = IDOK;  // what Enter sends when no push button has the focus
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    std::unique_ptr<SystemMenuItems> m_systemMenuItems;
    std::unique_ptr<CMenu> m_systemMenu;
};

}  // namespace afx
