// Prints the text of one control of another program's window as UTF-8, as
// Windows gives it (WM_GETTEXT): the end-to-end test under wine reads the
// editor's displays this way, since wine's clipboard now and then never
// passes a copy on to X.
//
// usage: read_control_text CAPTION_START CONTROL_ID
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
    if (argc != 3) {
        std::fputs("usage: read_control_text CAPTION_START CONTROL_ID\n", stderr);
        return 2;
    }
    Search search{argv[1]};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fputs("no visible window has that caption\n", stderr);
        return 1;
    }
    const HWND control = GetDlgItem(search.found, static_cast<int>(std::wcstol(argv[2], nullptr, 0)));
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
