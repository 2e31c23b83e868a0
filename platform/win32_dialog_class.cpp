#include "platform/win32_dialog_class.h"

#include <wx/msw/wrapwin.h>

namespace afx::win32 {

// A class's icons are set through one of its windows; the copies stay with
// the class for the rest of the process.
void SetSystemDialogIcons(WXHICON large, WXHICON small) {
    const HWND dialog = ::CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    if (!dialog) return;
    ::SetClassLongPtrW(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(::CopyIcon(static_cast<HICON>(large))));
    ::SetClassLongPtrW(dialog, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(::CopyIcon(static_cast<HICON>(small))));
    ::DestroyWindow(dialog);
}

}  // namespace afx::win32
