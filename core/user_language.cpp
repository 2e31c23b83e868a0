/*
 * Maps locale strings, the gettext environment variables and the --lang option to one of three
 * languages, and maps a language to the catalogue and locale names that load its texts.
 * LanguageOfVariables picks the locale and screens out the C locale. It then tries the LANGUAGE
 * list and the locale through LanguageOfLocale, which reads the subtags that Subtags splits out.
 */
#include "core/user_language.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tavix {
namespace {

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "zh_hant_hk" -> {"zh", "hant", "hk"}
std::vector<std::string> Subtags(std::string_view name) {
    // The codeset and modifier are dropped first, so "en_GB@euro" becomes "en_GB".
    name = name.substr(0, name.find_first_of(".@"));
    std::vector<std::string> subtags;
    std::string lower = Lowercase(name);
    size_t start = 0;
    // The <= keeps the last subtag and makes an empty name yield one empty subtag, so callers may
    // use front(). For example, "zh-Hant-HK" gives {"zh", "hant", "hk"}.
    while (start <= lower.size()) {
        const size_t end = std::min(lower.find_first_of("_-", start), lower.size());
        subtags.push_back(lower.substr(start, end - start));
        start = end + 1;
    }
    return subtags;
}

bool IsCLocale(std::string_view name) {
    const std::string base = Lowercase(name.substr(0, name.find_first_of(".@")));
    // An empty name counts as C, so with none of the three variables set the language is English.
    return base.empty() || base == "c" || base == "posix";
}

}  // namespace

std::optional<Language> LanguageOfLocale(std::string_view name) {
    const std::vector<std::string> subtags = Subtags(name);
    if (subtags.front() == "en") return Language::English;
    if (subtags.front() != "zh") return std::nullopt;
    for (size_t i = 1; i < subtags.size(); ++i) {
        const std::string& tag = subtags[i];
        // The first deciding subtag wins: "zh_Hans_HK" is Simplified and "zh_HK" is Traditional.
        if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo") return Language::TraditionalChinese;
        if (tag == "hans") return Language::SimplifiedChinese;
    }
    return Language::SimplifiedChinese;
}

Language LanguageOfVariables(const LocaleVariables& variables) {
    const std::string& locale = !variables.all.empty()        ? variables.all
                                : !variables.messages.empty() ? variables.messages
                                                              : variables.lang;
    if (IsCLocale(locale)) return Language::English;
    std::string_view list = variables.language;
    while (!list.empty()) {
        const size_t colon = list.find(':');
        if (const std::optional<Language> language = LanguageOfLocale(list.substr(0, colon))) return *language;
        // Unknown or empty entries are skipped, so "fr::en" ends on English.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return LanguageOfLocale(locale).value_or(Language::English);
}

std::optional<Language> LanguageOfOption(std::string_view name) {
    // Matches are exact and case-sensitive, so "zh_cn" is refused.
    if (name == "zh_CN") return Language::SimplifiedChinese;
    if (name == "zh_TW") return Language::TraditionalChinese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

const char* CatalogueName(Language language) {
    switch (language) {
        case Language::SimplifiedChinese: return nullptr;
        case Language::TraditionalChinese: return "zh_TW";
        case Language::English: return "en";
    }
    return nullptr;
}

const char* LocaleName(Language language) {
    switch (language) {
        case Language::SimplifiedChinese: return "zh_CN";
        case Language::TraditionalChinese: return "zh_TW";
        case Language::English: return "en_US";
    }
    return "en_US";
}

}  // namespace tavix
