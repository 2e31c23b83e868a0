// Text for the terminal the program was started from, for a program that
// otherwise speaks only through its windows.
#pragma once

#include <string_view>

namespace afx {

// Writes UTF-8 text to standard output or, for a Windows program started
// from a console, to that console. False when it did not all arrive.
bool WriteToConsole(std::string_view text);

}  // namespace afx
