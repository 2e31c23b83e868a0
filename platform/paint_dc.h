// Drawing on a window while it paints.
#pragma once

#include <memory>

#include "platform/win_types.h"

class CWnd;
class wxDC;
class wxPaintDC;
class wxMemoryDC;
class CBitmap;

class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    bool DrawIcon(int x, int y, HICON icon);
    HDC GetSafeHdc() { return this; }
    // Fills the whole area of the window with its background colour.
    void EraseBackground(const CWnd& window);
    // The rectangle's outline, one pixel wide, inside it.
    void FrameRect(const CRect& rect, COLORREF color);

protected:
    CDC() = default;
    wxDC* m_dc = nullptr;
};

// Drawing on a bitmap of the program's own, while this object lives: marks
// over a picture shown, made before the bitmap goes to its control.
class CBitmapDC : public CDC {
public:
    explicit CBitmapDC(CBitmap& bitmap);
    ~CBitmapDC() override;

private:
    std::unique_ptr<wxMemoryDC> m_memory;
};

// The device context of a paint: create one, and only one, in OnPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

private:
    std::unique_ptr<wxPaintDC> m_paint;
};
