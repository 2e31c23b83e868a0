/*
 * Chooses and applies the program's language. SystemLanguage reads it from the environment or from
 * Windows' display language, and LanguageOption reads it from the arguments. SpeakLanguage records
 * it, points gettext at it off Windows, and loads its catalogue from the program's resources or
 * the installed .mo files. The parsed catalogue lives in a static that UseCatalogue holds a
 * pointer to.
 */
#include "platform/program_language.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/message_catalogue.h"
#include "core/translation.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <clocale>
#include <filesystem>
#endif

namespace tavix::platform {
namespace {

// Until SpeakLanguage runs, SpokenLanguage reports Simplified Chinese.
Language g_spoken = Language::SimplifiedChinese;

#if defined(_WIN32)

// The catalogues are resources of the program (RCDATA "CATALOGUE_EN", ...).
std::optional<std::string> CatalogueBytes(const char* name) {
    std::wstring resource = L"CATALOGUE_";
    // Upper-cased, so a name such as "pt_br" looks up CATALOGUE_PT_BR.
    for (const char* c = name; *c; ++c) resource += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(*c)));
    HRSRC found = FindResourceW(nullptr, resource.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

#else

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// In share/locale beside the program's folder first (the build tree, or an
// installation moved elsewhere as a whole), then where the package installs
// them. Never a path from the environment.
std::optional<std::string> CatalogueBytes(const char* name) {
    const std::filesystem::path file = std::filesystem::path(name) / "LC_MESSAGES" / "tavix.mo";
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // From /proc/self/exe, /opt/tavix/bin/tavix leads to
    // /opt/tavix/share/locale/<name>/LC_MESSAGES/tavix.mo; if the link can't be read, only the
    // installed directory is tried.
    if (!error) candidates.push_back(self.parent_path().parent_path() / "share" / "locale" / file);
    candidates.push_back(std::filesystem::path(TAVIX_LOCALE_DIR) / file);
    for (const std::filesystem::path& candidate : candidates) {
        std::ifstream stream(candidate, std::ios::binary);
        if (!stream) continue;
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (!stream.bad()) return bytes;
    }
    return std::nullopt;
}

// GTK's texts come through gettext, which takes LANGUAGE first, but only
// when the messages' locale is not C.
void TellGettext(Language language) {
    const std::string locale = LocaleName(language);
    setenv("LANGUAGE", locale.c_str(), 1);
    // The C library's precedence: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
    const std::string messages = !Variable("LC_ALL").empty()        ? Variable("LC_ALL")
                                 : !Variable("LC_MESSAGES").empty() ? Variable("LC_MESSAGES")
                                                                    : Variable("LANG");
    // Drops a codeset, so "C.UTF-8" gives "C" and still counts as the C locale.
    const std::string base = messages.substr(0, messages.find('.'));
    // A set LC_ALL would override LC_MESSAGES, so nothing is changed then; otherwise an empty, C
    // or POSIX locale is replaced with one named after the language, so that LANGUAGE takes
    // effect.
    if (Variable("LC_ALL").empty() && (base.empty() || base == "C" || base == "POSIX")) {
        setenv("LC_MESSAGES", (locale + ".UTF-8").c_str(), 1);
    }
}

#endif

}  // namespace

Language SystemLanguage() {
#if defined(_WIN32)
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return Language::English;
    }
    std::string narrow;
    // Non-ASCII characters become '?' instead of being cut to a single byte.
    for (const wchar_t* c = name; *c; ++c) narrow += static_cast<char>(*c < 0x80 ? *c : '?');
    return LanguageOfLocale(narrow).value_or(Language::English);
#else
    return LanguageOfVariables({Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
#endif
}

std::optional<std::string> LanguageOption(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") break;
        // A trailing --lang gives an empty string, which differs from nothing: the option was
        // given, without a value.
        if (argument == "--lang") return i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        // rfind from position 0 matches only at the start; substr(7) skips "--lang=".
        if (argument.rfind("--lang=", 0) == 0) return argument.substr(7);
    }
    return std::nullopt;
}

bool SpeakLanguage(Language language) {
    g_spoken = language;
#if !defined(_WIN32)
    TellGettext(language);
#endif
    const char* name = CatalogueName(language);
    // A language without a catalogue uses the built-in messages and counts as success.
    if (!name) {
        UseCatalogue(nullptr);
        return true;
    }
    static std::unique_ptr<MessageCatalogue> catalogue;
    const std::optional<std::string> bytes = CatalogueBytes(name);
    std::optional<MessageCatalogue> parsed = bytes ? MessageCatalogue::Parse(*bytes) : std::nullopt;
    // Cleared before the old catalogue is replaced, so UseCatalogue never points at a destroyed
    // one; on failure it stays cleared.
    UseCatalogue(nullptr);
    if (!parsed) return false;
    catalogue = std::make_unique<MessageCatalogue>(std::move(*parsed));
    UseCatalogue(catalogue.get());
    return true;
}

Language SpokenLanguage() { return g_spoken; }

}  // namespace tavix::platform
