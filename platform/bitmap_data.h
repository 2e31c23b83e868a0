// The native picture behind an HBITMAP.
#pragma once

#include <wx/bitmap.h>

#include "platform/win_types.h"

struct AfxBitmap {
    wxBitmap bitmap;
};
