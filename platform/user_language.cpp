#include "platform/user_language.h"

#include <memory>

#include <wx/translation.h>
#include <wx/uilocale.h>

namespace afx {

void UseUserLanguage() {
    // The C library's locale: GTK translates its own texts through it. A
    // locale the system lacks leaves the one it has, without a complaint.
    wxUILocale::UseDefault();
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    // wxWidgets' own catalogue: "wxstd-3.2" as Debian installs it
    // (wx3.2-i18n), else "wxstd" as other builds name it.
    translations->AddStdCatalog();
    wxTranslations::Set(translations.release());
}

}  // namespace afx
