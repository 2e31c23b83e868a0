// A progress bar: filled in proportion to where its position lies in its
// range, in a colour the program may choose.
#pragma once

#include "platform/wnd.h"

class CProgressCtrl : public CWnd {
public:
    void SetRange32(int lower, int upper);
    // Returns the position it had.
    int SetPos(int position);
    int GetPos() const;
    // CLR_DEFAULT: the system's colour. Returns the colour it had.
    COLORREF SetBarColor(COLORREF color);
    COLORREF GetBarColor() const { return m_color; }

private:
    COLORREF m_color = CLR_DEFAULT;
};
