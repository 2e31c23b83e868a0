// A picture the program makes from pixels of its own, for a static control
// to show (CStatic::SetBitmap).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win_types.h"

class CWnd;

class CBitmap {
public:
    CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap();

    // rgb: width * height pixels of three bytes (red, green, blue), rows top
    // to bottom without padding. The bitmap is outWidth x outHeight in the
    // units of the window it is for, drawn with as many pixels as that
    // window's display has for them: the pixels are scaled smoothly (averaged
    // when made smaller), once, here. False, and no bitmap, when a size is
    // not positive.
    bool CreateFromRgb(const CWnd& shownIn, const std::uint8_t* rgb, int width, int height, int outWidth,
                       int outHeight);
    // How many of its display's pixels shownIn draws to one of its units
    // (read on the interface thread); and the pixels a bitmap outWidth x
    // outHeight units large is drawn with at that density (on any thread):
    // pixels of that size are shown without scaling.
    static double PixelsPerUnit(const CWnd& shownIn);
    static CSize PixelsFor(int outWidth, int outHeight, double pixelsPerUnit);
    void DeleteObject();

    // Null while the object holds no bitmap. A control given the handle
    // keeps its own reference: the picture outlives this object there.
    HBITMAP GetSafeHandle() const { return m_bitmap.get(); }
    operator HBITMAP() const { return GetSafeHandle(); }

private:
    std::unique_ptr<AfxBitmap> m_bitmap;
};
