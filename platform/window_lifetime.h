// Whether wxWidgets will delete a window once the events waiting now have
// been handled. A file of its own: wx/app.h brings <windows.h> on Windows,
// whose types and macros of the same names clash with win_types.h.
#pragma once

class wxWindow;

namespace afx {

bool IsScheduledForDestruction(wxWindow& window);

}  // namespace afx
