/*
 * Thin wrappers that cast the layer's menu and window handles to Win32 types before calling the
 * system.
 */
#include "platform/win32_menu.h"

#include <wx/msw/wrapwin.h>

namespace afx::win32 {

// FALSE gives the window's own menu for changing, not a reset to the default one.
WXHMENU SystemMenu(WXHWND window) { return ::GetSystemMenu(static_cast<HWND>(window), FALSE); }

bool AppendMenuItem(WXHMENU menu, unsigned flags, std::uintptr_t id, const wchar_t* text) {
    return ::AppendMenuW(static_cast<HMENU>(menu), flags, id, text) != 0;
}

}  // namespace afx::win32
