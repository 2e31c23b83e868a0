// Sends a window of another program a system menu command, as Windows does
// when the user picks it: the end-to-end test under wine opens the editor's
// system menu this way, since the window manager there keeps Alt+Space.
//
// usage: post_system_command CAPTION_START COMMAND [LPARAM]
// COMMAND and LPARAM in C notation (0xF100 for SC_KEYMENU, 32 for a space).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window_by_caption.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: post_system_command CAPTION_START COMMAND [LPARAM]\n", stderr);
        return 2;
    }
    const HWND window = WindowByCaptionStart(argv[1]);
    if (!window) {
        std::fputs("no visible window has that caption\n", stderr);
        return 1;
    }
    const auto command = static_cast<WPARAM>(std::wcstoul(argv[2], nullptr, 0));
    const auto lParam = static_cast<LPARAM>(argc == 4 ? std::wcstol(argv[3], nullptr, 0) : 0);
    return PostMessageW(window, WM_SYSCOMMAND, command, lParam) ? 0 : 1;
}
