#include "platform/console_output.h"

#include <cstdio>

#ifdef _WIN32
#include <string>

#include <windows.h>
#endif

namespace afx {

#ifdef _WIN32
namespace {

// A console takes UTF-16, which it shows whatever its code page.
bool WriteToConsoleWindow(HANDLE console, std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    DWORD written = 0;
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
}

// A program built for the windows subsystem gets no console of its own, and
// its standard output leads nowhere unless it was redirected: it writes into
// the console it was started from.
bool WriteToParentConsole(std::string_view text) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteToConsoleWindow(console, text);
    CloseHandle(console);
    return written;
}

}  // namespace
#endif

bool WriteToConsole(std::string_view text) {
#ifdef _WIN32
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return WriteToParentConsole(text);
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode)) return WriteToConsoleWindow(output, text);
#endif
    // A file or a pipe takes the bytes as they are.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

}  // namespace afx
