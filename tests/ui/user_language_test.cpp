// The platform's own texts in the user's language: run under a Chinese
// locale (LANG=zh_CN.UTF-8, as registered with CTest), wxWidgets' words and
// the stock labels of the file chooser's and message boxes' buttons are
// Chinese, from the system's catalogue.
#include <string>

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "platform/user_language.h"

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_string()); }

TEST(UserLanguage, WxWidgetsWordsAndStockButtonsFollowAChineseLocale) {
    ASSERT_EQ(Utf8(wxGetenv("LANG")), "zh_CN.UTF-8") << "run through CTest, which sets the language";
    afx::UseUserLanguage();
    ASSERT_NE(wxTranslations::Get(), nullptr);
    EXPECT_EQ(Utf8(wxGetTranslation("Cancel")), "取消");
    // The label the GTK file chooser gets for its cancel button.
    EXPECT_EQ(Utf8(wxGetStockLabel(wxID_CANCEL)), "取消(&C)");
}

}  // namespace
