// Which of the program's languages the user reads: from the system's locale
// settings, or named on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

enum class Language { SimplifiedChinese, TraditionalChinese, English };

// A locale or language name as systems give them: "zh_TW.UTF-8",
// "zh-Hant-HK", "en_GB@euro", "zh". Chinese of Taiwan, Hong Kong and Macau,
// or in traditional script, is Traditional; other Chinese is Simplified.
// Nothing for a language the program does not have.
std::optional<Language> LanguageOfLocale(std::string_view name);

// The values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, empty when unset.
struct LocaleVariables {
    std::string language;
    std::string all;
    std::string messages;
    std::string lang;
};

// As gettext decides: the first of LC_ALL, LC_MESSAGES and LANG that is set
// names the locale; under the C locale everything is English; otherwise the
// first language of the LANGUAGE list that the program has wins, then the
// locale's own language; anything else is English.
Language LanguageOfVariables(const LocaleVariables& variables);

// "--lang" takes exactly these names: zh_CN, zh_TW, en.
std::optional<Language> LanguageOfOption(std::string_view name);

// The catalogue's name ("en", "zh_TW"), or null for Simplified Chinese, whose
// texts are the program's own.
const char* CatalogueName(Language language);

// The locale name the platform's own texts (file chooser, wxWidgets) take.
const char* LocaleName(Language language);

}  // namespace tavix
