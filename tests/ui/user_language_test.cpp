// The editor in the language of the environment CTest gives this program
// (LANG=zh_CN.UTF-8, zh_TW.UTF-8 or en_US.UTF-8), taken as the editor takes
// it at start: its own texts from the catalogue beside the program's folder,
// wxWidgets' words and the stock labels of the file chooser's and message
// boxes' buttons from the system's catalogues. Every label of every dialog
// shows whole in that language.
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "core/editor_state.h"
#include "core/translation.h"
#include "platform/native.h"
#include "platform/program_language.h"
#include "platform/user_language.h"
#include "res/resource.h"
#include "tests/ui/event_waits.h"
#include "ui/about_dlg.h"
#include "ui/picture_editor_dlg.h"

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_string()); }

class UserLanguage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        language_ = tavix::platform::SystemLanguage();
        ASSERT_TRUE(tavix::platform::SpeakLanguage(language_)) << "no catalogue beside the test program";
        afx::UseUserLanguage();
    }
    static void TearDownTestSuite() { tavix::UseCatalogue(nullptr); }

    static tavix::Language language_;
};

tavix::Language UserLanguage::language_ = tavix::Language::SimplifiedChinese;

TEST_F(UserLanguage, ComesFromTheLocaleCTestGives) {
    const std::string lang = Utf8(wxGetenv("LANG"));
    ASSERT_FALSE(lang.empty()) << "run through CTest, which sets the language";
    EXPECT_EQ(language_, tavix::LanguageOfLocale(lang).value_or(tavix::Language::English)) << lang;
}

// The label the GTK file chooser's save button gets, from wxWidgets' own
// catalogue as the system installs it. The catalogue is read once the
// program's first window is painted, before the user can open a chooser.
TEST_F(UserLanguage, WxWidgetsStockButtonsSpeakItOnceAWindowIsPainted) {
    ASSERT_NE(wxTranslations::Get(), nullptr);
    const std::string expected = language_ == tavix::Language::SimplifiedChinese    ? "保存(&S)"
                                 : language_ == tavix::Language::TraditionalChinese ? "儲存(&S)"
                                                                                    : "&Save";
    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    afx::NativeWindow(about)->Show();
    tavix::ui_testing::HandleToolkitEventsUntil([&] { return Utf8(wxGetStockLabel(wxID_SAVE)) == expected; });
    EXPECT_EQ(Utf8(wxGetStockLabel(wxID_SAVE)), expected);
    about.DestroyWindow();
}

// Each control's text, as the template gives it, measured in the control's
// own font: a button, check box or radio button wants room for its text
// and its frame or box (its best size), a plain label for its text.
void ExpectEveryLabelWhole(wxWindow& dialog) {
    int labelled = 0;
    for (wxWindow* child : dialog.GetChildren()) {
        const std::string text = Utf8(child->GetLabel());
        if (text.empty() || !child->IsShown()) continue;
        int wanted = 0;
        if (dynamic_cast<wxButton*>(child)) {
            // A button's best size has a floor of the platform's default
            // button width; the same label in a button that fits it exactly
            // gives what the text and the frame need.
            wxButton exact(&dialog, wxID_ANY, child->GetLabel(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            exact.SetFont(child->GetFont());
            wanted = exact.GetBestSize().x;
            exact.Hide();
        } else if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child)) {
            wanted = child->GetBestSize().x;
        } else if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            // Texts that may be cut with an ellipsis are set by the program
            // and show whole in a tooltip: only fixed labels count here.
            if (label->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE)) continue;
            wanted = label->GetTextExtent(label->GetLabelText()).x;
        } else {
            continue;
        }
        ++labelled;
        EXPECT_LE(wanted, child->GetSize().x) << "\"" << text << "\" is cut: it needs " << wanted << " px of "
                                              << child->GetSize().x;
    }
    EXPECT_GT(labelled, 0) << "no labelled control measured";
}

TEST_F(UserLanguage, TheMainDialogSpeaksItWithEveryLabelWhole) {
    tavix::EditorState state;
    CPictureEditorDlg dialog(state);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    wxWindow& window = *afx::NativeWindow(dialog);
    const std::string open = Utf8(window.FindWindow(IDOK)->GetLabel());
    EXPECT_EQ(open, tavix::Message("打开原始文件").Text());
    if (language_ != tavix::Language::SimplifiedChinese) {
        EXPECT_NE(open, "打开原始文件") << "not translated";
    }
    EXPECT_EQ(Utf8(window.GetLabel()).rfind("Tavix", 0), 0u) << Utf8(window.GetLabel());
    ExpectEveryLabelWhole(window);
    dialog.DestroyWindow();
}

TEST_F(UserLanguage, TheAboutBoxSpeaksItWithEveryLabelWhole) {
    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    wxWindow& window = *afx::NativeWindow(about);
    EXPECT_EQ(Utf8(window.GetLabel()), tavix::Message("关于 Tavix").Text());
    ExpectEveryLabelWhole(window);
    about.DestroyWindow();
}

}  // namespace
