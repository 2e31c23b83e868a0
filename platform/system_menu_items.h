// The items of a dialog's system menu.
#pragma once

#include <vector>

#include <wx/menu.h>

#include "platform/win_types.h"

namespace afx {

struct SystemMenuItems {
#ifdef __WXMSW__
    WXHMENU menu = nullptr;  // the window's real system menu
#else
    // A popup of our own: the command of each item, by position, since
    // menu item ids here cannot hold Windows' system commands (0xF000 up).
    static constexpr int kFirstItemId = wxID_HIGHEST + 1;
    wxMenu menu;
    std::vector<UINT> commands;
#endif
};

}  // namespace afx
