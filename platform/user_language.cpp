#include "platform/user_language.h"

#include <memory>

#include <wx/translation.h>
#include <wx/uilocale.h>

#include "platform/program_language.h"

namespace afx {

void UseUserLanguage() {
    // The C library's locale: GTK translates its own texts through it. A
    // locale the system lacks leaves the one it has, without a complaint.
    wxUILocale::UseDefault();
    auto translations = std::make_unique<wxTranslations>();
    // The language the program speaks, which --lang may have chosen over the
    // system's.
    translations->SetLanguage(wxString::FromUTF8(tavix::LocaleName(tavix::platform::SpokenLanguage())));
    wxTranslations::Set(translations.release());
}

void LoadToolkitCatalogue() {
    static bool loaded = false;
    wxTranslations* translations = wxTranslations::Get();
    if (loaded || !translations) return;
    loaded = true;
    // "wxstd-3.2" as Debian installs it (wx3.2-i18n), else "wxstd" as other
    // builds name it.
    translations->AddStdCatalog();
}

}  // namespace afx
