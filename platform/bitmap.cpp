#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/image.h>
#include <wx/window.h>

#include "platform/bitmap_data.h"
#include "platform/native.h"

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() = default;

// GTK counts in logical pixels, of which a high-density display has several
// to each; Windows counts the display's own pixels (scale 1).
double CBitmap::PixelsPerUnit(const CWnd& shownIn) {
    const wxWindow* window = afx::NativeWindow(shownIn);
    return window ? window->GetContentScaleFactor() : 1.0;
}

CSize CBitmap::PixelsFor(int outWidth, int outHeight, double pixelsPerUnit) {
    return {std::max(1, static_cast<int>(std::lround(outWidth * pixelsPerUnit))),
            std::max(1, static_cast<int>(std::lround(outHeight * pixelsPerUnit)))};
}

bool CBitmap::CreateFromRgb(const CWnd& shownIn, const std::uint8_t* rgb, int width, int height, int outWidth,
                            int outHeight) {
    m_bitmap.reset();
    if (!rgb || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
    wxImage image(width, height, false);
    if (!image.IsOk()) return false;
    std::memcpy(image.GetData(), rgb, static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const double scale = PixelsPerUnit(shownIn);
    const CSize pixels = PixelsFor(outWidth, outHeight, scale);
    // High quality averages the pixels each output pixel covers when the
    // picture shrinks, instead of picking one of them, which would alias.
    if (pixels.cx != width || pixels.cy != height) image.Rescale(pixels.cx, pixels.cy, wxIMAGE_QUALITY_HIGH);
    auto bitmap = std::make_unique<AfxBitmap>();
    bitmap->bitmap = wxBitmap(image);
    if (!bitmap->bitmap.IsOk()) return false;
    bitmap->bitmap.SetScaleFactor(scale);
    m_bitmap = std::move(bitmap);
    return true;
}

void CBitmap::DeleteObject() { m_bitmap.reset(); }
