// The window's system menu through Win32 itself, for the Windows build. Only
// win32_menu.cpp includes <windows.h>: the system's types and macros of the
// names this layer defines its own way (HICON, DWORD, RGB, WM_COMMAND) would
// clash with win_types.h in any file that saw both.
#pragma once

#include <cstdint>

#include <wx/defs.h>

namespace afx::win32 {

WXHMENU SystemMenu(WXHWND window);
bool AppendMenuItem(WXHMENU menu, unsigned flags, std::uintptr_t id, const wchar_t* text);

}  // namespace afx::win32
