// One argument of a Windows command line, quoted so that the C runtime's
// CommandLineToArgvW rules give it back unchanged to the program started.
#pragma once

#include <string>

namespace tavix::testing {

// Backslashes are literal except before a quote, where they escape in pairs.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += character;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace tavix::testing
