// The visible top-level window whose caption begins with the given text: how
// the small tools of the end-to-end test under wine find the editor, whose
// windows belong to wine's processes rather than to the test.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

inline HWND WindowByCaptionStart(const std::wstring& captionStart) {
    struct Search {
        const std::wstring& captionStart;
        HWND found = nullptr;
    } search{captionStart};
    EnumWindows(
        [](HWND window, LPARAM searchAddress) -> BOOL {
            auto* each = reinterpret_cast<Search*>(searchAddress);
            wchar_t caption[256] = {};
            GetWindowTextW(window, caption, 256);
            if (IsWindowVisible(window) && std::wstring(caption).starts_with(each->captionStart)) {
                each->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
