// The native picture behind an HICON.
#pragma once

#include <wx/icon.h>

#include "platform/win_types.h"

struct AfxIcon {
    wxIcon icon;
};

namespace afx {

// The icon resource with this id, loaded once and kept until the platform
// shuts down; null when the program has no such icon.
HICON LoadIconResource(UINT id);

}  // namespace afx
