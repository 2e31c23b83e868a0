/*
 * Asks the running wxWidgets application whether a window awaits deletion.
 */
#include "platform/window_lifetime.h"

#include <wx/app.h>
#include <wx/window.h>

namespace afx {

bool IsScheduledForDestruction(wxWindow& window) { return wxTheApp->IsScheduledForDestruction(&window); }

}  // namespace afx
