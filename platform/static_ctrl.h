// A static control: a text (SetWindowText), or, for a Bitmap static of the
// template, a picture.
#pragma once

#include "platform/message_map.h"
#include "platform/wnd.h"

class CStatic : public CWnd {
public:
    // Shows the bitmap, or no picture for null; returns the one it showed.
    // The control keeps its own reference to the picture. Does nothing on a
    // static that is not a Bitmap static.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    HBITMAP m_bitmap = nullptr;
};

// A click on a static control with SS_NOTIFY.
#define ON_STN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
