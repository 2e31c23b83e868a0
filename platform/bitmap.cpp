#include "platform/bitmap.h"

#include <cstring>

#include <wx/image.h>

#include "platform/bitmap_data.h"

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() = default;

bool CBitmap::CreateFromRgb(const std::uint8_t* rgb, int width, int height, int outWidth, int outHeight) {
    m_bitmap.reset();
    if (!rgb || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
    wxImage image(width, height, false);
    if (!image.IsOk()) return false;
    std::memcpy(image.GetData(), rgb, static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // High quality averages the pixels each output pixel covers when the
    // picture shrinks, instead of picking one of them, which would alias.
    if (outWidth != width || outHeight != height) image.Rescale(outWidth, outHeight, wxIMAGE_QUALITY_HIGH);
    auto bitmap = std::make_unique<AfxBitmap>();
    bitmap->bitmap = wxBitmap(image);
    if (!bitmap->bitmap.IsOk()) return false;
    m_bitmap = std::move(bitmap);
    return true;
}

void CBitmap::DeleteObject() { m_bitmap.reset(); }
