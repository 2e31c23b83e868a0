// A window as the dialog code sees it: the dialog itself or one of its
// controls. It wraps the platform's native window, which only the layer
// touches.
#pragma once

#include <string>
#include <vector>

#include "platform/message_map.h"
#include "platform/win_types.h"

class wxWindow;
class CDataExchange;
class CMenu;
class CWnd;

namespace afx {
wxWindow* NativeWindow(const CWnd& window);
class DialogWindow;
}  // namespace afx

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // Runs the message through the message maps; what no handler takes gets
    // the window's default processing.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Runs the message through the message maps later, once the events
    // waiting now are handled; dropped if the window is gone by then. A
    // worker thread may post too, as long as the window is not being
    // destroyed meanwhile (its owner stops the worker's posts first): the
    // message still runs on the interface thread.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(const std::string& text);
    // A disabled control shows greyed and takes no clicks or keys.
    void EnableWindow(bool enable = true);
    void GetClientRect(CRect* rect) const;
    bool IsIconic() const;
    // Places the window: a control in its dialog's client area, a dialog on
    // the screen; width and height are the outer size, frame included.
    void MoveWindow(int x, int y, int width, int height);
    // Grows a client rectangle by the frame and caption around it: the outer
    // size a window needs for that client area.
    void CalcWindowRect(CRect* rect) const;
    // Centres a dialog on its owner, or on the screen when it has none.
    void CenterWindow();

    // Checks one button of the radio buttons first..last and clears the others.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The checked button of first..last, or 0 when none is checked.
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // Sets the dialog's icon for the title bar and task bar (big) or for
    // small places (small); returns the one it had.
    HICON SetIcon(HICON icon, bool bigIcon);
    // The window's system menu, to append commands to; null for a window
    // without one.
    CMenu* GetSystemMenu() const;
    // A modal message box owned by this window. type: MB_OK or
    // MB_YESNOCANCEL, optionally with MB_ICONEXCLAMATION or MB_ICONQUESTION.
    // Returns the button pressed: IDOK, IDYES, IDNO or IDCANCEL (also for a
    // question closed without an answer).
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);

    bool DestroyWindow();

protected:
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(bool show, UINT status);
    afx_msg void OnDestroy();
    afx_msg HCURSOR OnQueryDragIcon();

    // What a window does with a message no handler took.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void Attach(wxWindow* window);
    void Detach();

    wxWindow* m_window = nullptr;

private:
    friend wxWindow* afx::NativeWindow(const CWnd& window);
    friend class afx::DialogWindow;
    friend void DDX_Control(CDataExchange* dx, int id, CWnd& control);

    std::vector<CWnd*> m_boundControls;  // members bound by DDX_Control, cleared when the window goes
    CWnd* m_boundTo = nullptr;           // the dialog this control is bound to, if any
};

// A single-line edit control.
class CEdit : public CWnd {};

// The DPI the window's units are counted in: 96 where a window's units grow
// with the display by themselves (GTK), as the window's DPI on Windows.
UINT GetDpiForWindow(const CWnd& window);
