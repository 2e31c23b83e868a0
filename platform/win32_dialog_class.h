// The icon of Windows' own dialogs, the file dialogs and message boxes,
// through Win32 itself, for the Windows build. Only win32_*.cpp files include
// <windows.h> (see win32_menu.h).
#pragma once

#include <wx/defs.h>

namespace afx::win32 {

// Gives the system's dialog class (#32770), in this process, copies of the
// icons. The class has none of its own: Windows shows none in a dialog's
// title, and wine's window manager shows wine's.
void SetSystemDialogIcons(WXHICON large, WXHICON small);

}  // namespace afx::win32
