// Files dropped on a window from a file manager, handed over as Windows hands
// them to a dialog: a window takes drops once DragAcceptFiles was called for
// it, and each drop reaches its message map as WM_DROPFILES (ON_WM_DROPFILES)
// after the drag has ended, so that the handler may show a message box.
#pragma once

#include <string>
#include <vector>

#include "platform/cstring.h"
#include "platform/message_map.h"
#include "platform/win_types.h"

class CWnd;

constexpr UINT WM_DROPFILES = 0x0233;  // wParam: the HDROP of the drop

// The paths of one drop, UTF-8, in the order the drag source gave them.
struct AfxDroppedFiles {
    std::vector<std::string> paths;
};
using HDROP = AfxDroppedFiles*;

// Lets the window and its controls take files dropped on them, or stops them.
void DragAcceptFiles(CWnd& window, bool accept = true);

// With index 0xFFFFFFFF, the number of files of the drop. Otherwise puts the
// path of file number index in path and returns its length in bytes, or
// returns 0 when the drop has no such file.
UINT DragQueryFile(HDROP drop, UINT index, CString* path);

// Hands the window these paths as a drop, once the events waiting now have
// been handled: how a file the program was started with reaches its dialog.
void PostDropFiles(CWnd& window, std::vector<std::string> paths);

#define ON_WM_DROPFILES()                                                                 \
    {WM_DROPFILES, 0, 0, 0, [](::CCmdTarget& target, WPARAM wParam, LPARAM) -> LRESULT {  \
         static_cast<ThisClass&>(target).OnDropFiles(reinterpret_cast<HDROP>(wParam));   \
         return 0;                                                                        \
     }},
