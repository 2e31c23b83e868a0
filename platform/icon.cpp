#include <map>
#include <memory>

#include <wx/module.h>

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

}  // namespace

HICON LoadIconResource(UINT id) {
    auto& icons = LoadedIcons();
    if (const auto loaded = icons.find(id); loaded != icons.end()) return loaded->second.get();
    const char* const* xpm = FindIconResource(id);
    if (!xpm) return nullptr;
    auto icon = std::make_unique<AfxIcon>();
    icon->icon = wxIcon(xpm);
    if (!icon->icon.IsOk()) return nullptr;
    return icons.emplace(id, std::move(icon)).first->second.get();
}

}  // namespace afx
