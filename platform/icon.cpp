#include <cmath>
#include <map>
#include <memory>

#include <wx/module.h>
#include <wx/window.h>

#include "platform/icon_data.h"
#include "platform/resources.h"

namespace afx {
namespace {

std::map<UINT, std::unique_ptr<AfxIcon>>& LoadedIcons() {
    static std::map<UINT, std::unique_ptr<AfxIcon>> icons;
    return icons;
}

// Native pictures must go before the platform shuts down, not with the
// program's static objects after it.
class LoadedIconsModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { LoadedIcons().clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(LoadedIconsModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(LoadedIconsModule, wxModule);

// The icon is pixel art: at a whole multiple of its size each of its pixels
// becomes a sharp square; other sizes are resampled smoothly, averaging the
// pixels when it shrinks.
wxImage ImageOfSize(const wxImage& image, int size) {
    if (size == image.GetWidth()) return image;
    const bool wholeMultiple = size > image.GetWidth() && size % image.GetWidth() == 0;
    return image.Scale(size, size, wholeMultiple ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_HIGH);
}

// Windows pixels are the display's own; elsewhere a window's coordinates are
// logical and its display may have several pixels to each.
int DisplayPixels(const wxWindow& window, int size) {
    return static_cast<int>(std::lround(window.FromDIP(size) * window.GetContentScaleFactor()));
}

class IconPictureImpl : public wxBitmapBundleImpl {
public:
    explicit IconPictureImpl(const wxImage& image) : m_image(image) {}

    wxSize GetDefaultSize() const override { return wxSize(kLargeIconSize, kLargeIconSize); }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
        const int size = static_cast<int>(std::lround(kLargeIconSize * scale));
        return wxSize(size, size);
    }
    wxBitmap GetBitmap(const wxSize& size) override { return wxBitmap(ImageOfSize(m_image, size.x)); }

private:
    wxImage m_image;
};

}  // namespace

HICON LoadIconResource(UINT id) {
    auto& icons = LoadedIcons();
    if (const auto loaded = icons.find(id); loaded != icons.end()) return loaded->second.get();
    const char* const* xpm = FindIconResource(id);
    if (!xpm) return nullptr;
    auto icon = std::make_unique<AfxIcon>();
    icon->image = wxImage(xpm);
    if (!icon->image.IsOk() || icon->image.GetWidth() != icon->image.GetHeight()) return nullptr;
    // Transparency as alpha, which smooth resampling blends; a mask colour
    // would bleed into the edges.
    icon->image.InitAlpha();
    return icons.emplace(id, std::move(icon)).first->second.get();
}

wxIcon IconOfSize(const AfxIcon& icon, int size) {
    wxIcon drawn;
    drawn.CopyFromBitmap(wxBitmap(ImageOfSize(icon.image, size)));
    return drawn;
}

wxIconBundle WindowIcons(const AfxIcon& large, const AfxIcon& small, const wxWindow& window) {
    wxIconBundle icons;
    icons.AddIcon(IconOfSize(large, DisplayPixels(window, kLargeIconSize)));
    icons.AddIcon(IconOfSize(small, DisplayPixels(window, kSmallIconSize)));
    return icons;
}

wxBitmapBundle IconPicture(const AfxIcon& icon) { return wxBitmapBundle::FromImpl(new IconPictureImpl(icon.image)); }

}  // namespace afx
