// Prints the text of one control of another program's window as UTF-8, as
// Windows gives it (WM_GETTEXT): the end-to-end test under wine reads the
// editor's displays this way, since wine's clipboard now and then never
// passes a copy on to X.
//
// usage: read_control_text CAPTION_START CONTROL_ID
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window_by_caption.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: read_control_text CAPTION_START CONTROL_ID\n", stderr);
        return 2;
    }
    const HWND window = WindowByCaptionStart(argv[1]);
    if (!window) {
        std::fputs("no visible window has that caption\n", stderr);
        return 1;
    }
    const HWND control = GetDlgItem(window, static_cast<int>(std::wcstol(argv[2], nullptr, 0)));
    if (!control) {
        std::fputs("the window has no control with that identifier\n", stderr);
        return 1;
    }
    // Another process's control: SendMessage copies the text across.
    const auto length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = static_cast<int>(
        SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), copied, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), copied, utf8.data(), bytes, nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
