// Which language the user reads, from the names systems give locales and
// from the variables gettext reads.
#include <gtest/gtest.h>

#include "core/user_language.h"

namespace tavix {
namespace {

// An empty language means the locale names none that the program has.
struct LocaleCase {
    const char* name;
    std::optional<Language> language;
};

class LocaleName : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleName, GivesTheLanguageTheProgramHasForIt) {
    EXPECT_EQ(LanguageOfLocale(GetParam().name), GetParam().language) << GetParam().name;
}

constexpr auto kSimplified = Language::SimplifiedChinese;
constexpr auto kTraditional = Language::TraditionalChinese;
constexpr auto kEnglish = Language::English;

// Case and separator do not matter, so ZH-tw is Traditional. A script wins over a region:
// zh-Hans-HK is Simplified, though HK alone gives Traditional. A bare zh is Simplified, while zhx
// and fr_FR give no language.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleName,
    ::testing::Values(LocaleCase{"zh_CN.UTF-8", kSimplified}, LocaleCase{"zh_SG.GB2312", kSimplified},
                      LocaleCase{"zh", kSimplified}, LocaleCase{"zh-Hans-HK", kSimplified},
                      LocaleCase{"zh_TW.UTF-8", kTraditional}, LocaleCase{"zh_HK.UTF-8", kTraditional},
                      LocaleCase{"zh_MO", kTraditional}, LocaleCase{"zh-Hant", kTraditional},
                      LocaleCase{"ZH-tw", kTraditional}, LocaleCase{"en_US.UTF-8", kEnglish},
                      LocaleCase{"en_GB@euro", kEnglish}, LocaleCase{"en", kEnglish},
                      LocaleCase{"fr_FR.UTF-8", std::nullopt}, LocaleCase{"zhx", std::nullopt},
                      LocaleCase{"", std::nullopt}));

struct VariablesCase {
    const char* name;
    // As the cases use them, the four fields are LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    LocaleVariables variables;
    // Unlike a single locale name, the variables always give a language, English when nothing
    // fits.
    Language language;
};

class LocaleVariablesChoice : public ::testing::TestWithParam<VariablesCase> {};

TEST_P(LocaleVariablesChoice, DecidesAsGettextDoes) {
    EXPECT_EQ(LanguageOfVariables(GetParam().variables), GetParam().language);
}

// A set LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE is a colon-separated list
// whose first entry the program has is chosen, so fr:zh_TW:en gives Traditional. When nothing
// fits, as with fr:de over ja_JP, the result is English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleVariablesChoice,
    ::testing::Values(
        VariablesCase{"lang_alone", {"", "", "", "zh_TW.UTF-8"}, kTraditional},
        VariablesCase{"lc_messages_over_lang", {"", "", "en_US.UTF-8", "zh_CN.UTF-8"}, kEnglish},
        VariablesCase{"lc_all_over_both", {"", "zh_HK.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"}, kTraditional},
        VariablesCase{"language_list_first_it_has", {"fr:zh_TW:en", "", "", "de_DE.UTF-8"}, kTraditional},
        VariablesCase{"language_over_the_locale", {"en", "", "", "zh_CN.UTF-8"}, kEnglish},
        // gettext ignores LANGUAGE under the C locale: English, as unset.
        VariablesCase{"c_locale_ignores_language", {"zh_CN", "", "", "C"}, kEnglish},
        VariablesCase{"c_utf8_locale", {"", "", "", "C.UTF-8"}, kEnglish},
        VariablesCase{"nothing_set", {"", "", "", ""}, kEnglish},
        VariablesCase{"language_none_it_has", {"fr:de", "", "", "ja_JP.UTF-8"}, kEnglish}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the exact spellings zh_CN, zh_TW and en are accepted. Looser forms that locale names allow,
// such as zh or en_US, are refused.
TEST(LanguageOption, TakesExactlyTheThreeNames) {
    EXPECT_EQ(LanguageOfOption("zh_CN"), kSimplified);
    EXPECT_EQ(LanguageOfOption("zh_TW"), kTraditional);
    EXPECT_EQ(LanguageOfOption("en"), kEnglish);
    for (const char* wrong : {"", "zh", "en_US", "ZH_CN", "fr"}) EXPECT_EQ(LanguageOfOption(wrong), std::nullopt) << wrong;
}

}  // namespace
}  // namespace tavix
