// The native windows behind the layer's objects, for the layer itself and
// for tests that drive the real widgets.
#pragma once

#include <wx/menu.h>
#include <wx/window.h>

#include "platform/wnd.h"

namespace afx {

wxWindow* NativeWindow(const CWnd& window);

// The popup that stands in for the system menu where the platform has none;
// null for a window without a system menu.
wxMenu* NativeSystemMenu(const CWnd& window);

}  // namespace afx
