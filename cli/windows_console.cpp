#include "cli/windows_console.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace tavix::cli {
namespace {

// Null when the program has no such handle (a program started without one).
HANDLE HandleOf(std::FILE* stream) { return GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

}  // namespace

bool IsConsole(std::FILE* stream) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

bool WriteToConsole(std::FILE* stream, std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    // A console may take a long text in parts.
    for (size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(HandleOf(stream), wide.data() + at, static_cast<DWORD>(wide.size() - at), &written,
                           nullptr) ||
            written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}

}  // namespace tavix::cli
