// The native picture behind an HICON, and the sizes it is drawn at.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "platform/win_types.h"

class wxWindow;

struct AfxIcon {
    wxImage image;  // as the resource draws it: the large icon at 96 DPI
};

namespace afx {

// Windows' icon sizes at 96 DPI, in pixels, which grow in proportion to the DPI.
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;

// The icon resource with this id, loaded once and kept until the platform
// shuts down; null when the program has no such icon.
HICON LoadIconResource(UINT id);

// The icon drawn size x size pixels.
wxIcon IconOfSize(const AfxIcon& icon, int size);

// The icons a window shows, the large one first: each at its size for the
// window's DPI, in pixels of the window's display.
wxIconBundle WindowIcons(const AfxIcon& large, const AfxIcon& small, const wxWindow& window);

// The large icon as a picture control shows it, drawn anew for each DPI.
wxBitmapBundle IconPicture(const AfxIcon& icon);

}  // namespace afx
