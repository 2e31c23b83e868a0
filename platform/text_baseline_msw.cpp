#include "platform/text_baseline.h"

#include <wx/checkbox.h>
#include <wx/msw/wrapwin.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace afx {

// Windows' controls draw their first line at the top of their text area: a
// static at the top of its client area; an edit box at the top of its
// formatting rectangle, which it reports (EM_GETRECT), inside its border; a
// radio button or check box of one line in the middle of its height.
int TextBaseline(const wxWindow& control) {
    const auto window = static_cast<HWND>(control.GetHWND());
    RECT outer;
    ::GetWindowRect(window, &outer);
    POINT clientOrigin{0, 0};
    ::ClientToScreen(window, &clientOrigin);
    RECT client;
    ::GetClientRect(window, &client);
    int textTop = clientOrigin.y - outer.top;
    if (dynamic_cast<const wxTextCtrl*>(&control)) {
        RECT format{};
        ::SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        textTop += format.top;
    } else if (dynamic_cast<const wxRadioButton*>(&control) || dynamic_cast<const wxCheckBox*>(&control)) {
        textTop += (client.bottom - control.GetCharHeight()) / 2;
    }
    int height = 0;
    int descent = 0;
    control.GetTextExtent("0", nullptr, &height, &descent);
    return textTop + height - descent;
}

}  // namespace afx
