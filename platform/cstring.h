// Text on this platform: UTF-8 bytes in a std::string, for captions,
// messages and paths alike.
#pragma once

#include <string>

#include "platform/win_types.h"

class CString : public std::string {
public:
    using std::string::string;
    CString() = default;
    CString(std::string text) : std::string(std::move(text)) {}

    // Loads a text of the program's string table; false when it has none.
    bool LoadString(UINT id);
    bool IsEmpty() const { return empty(); }
};
