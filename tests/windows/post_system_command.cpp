// Sends a window of another program a system menu command, as Windows does
// when the user picks it: the end-to-end test under wine opens the editor's
// system menu this way, since the window manager there keeps Alt+Space.
//
// usage: post_system_command CAPTION_START COMMAND [LPARAM]
// COMMAND and LPARAM in C notation (0xF100 for SC_KEYMENU, 32 for a space).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
    std::wstring captionStart;
    HWND found = nullptr;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM searchAddress) {
    auto* search = reinterpret_cast<Search*>(searchAddress);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (IsWindowVisible(window) && std::wstring(caption).starts_with(search->captionStart)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: post_system_command CAPTION_START COMMAND [LPARAM]\n", stderr);
        return 2;
    }
    Search search{argv[1]};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fputs("no visible window has that caption\n", stderr);
        return 1;
    }
    const auto command = static_cast<WPARAM>(std::wcstoul(argv[2], nullptr, 0));
    const auto lParam = static_cast<LPARAM>(argc == 4 ? std::wcstol(argv[3], nullptr, 0) : 0);
    return PostMessageW(search.found, WM_SYSCOMMAND, command, lParam) ? 0 : 1;
}
