// The editor in the language of the environment CTest gives this program
// (LANG=zh_CN.UTF-8, zh_TW.UTF-8 or en_US.UTF-8), taken as the editor takes
// it at start: its own texts from the catalogue beside the program's folder,
// wxWidgets' words and the stock labels of the file chooser's and message
// boxes' buttons from the system's catalogues. Every label of every dialog
// shows whole in that language.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/translation.h"
#include "platform/native.h"
#include "platform/program_language.h"
#include "platform/user_language.h"
#include "res/resource.h"
#include "tests/ui/event_waits.h"
#include "ui/about_dlg.h"
#include "ui/picture_editor_dlg.h"
#include "ui/slot_preview.h"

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

// The strip's notes for a still with every remark there can be, and the
// block's line with the largest sizes a 2 MiB chip can give.
std::vector<std::string> LongestNotes() {
    tavix::media::SlotPicture enlarged;
    enlarged.reencoded = enlarged.enlarged = enlarged.softened = true;
    enlarged.sourceWidth = 1919;
    enlarged.sourceHeight = 287;
    tavix::media::SlotPicture converted;
    converted.reencoded = converted.softened = true;
    converted.psnr = 99.9;
    tavix::media::SlotPicture unknown;
    unknown.originalUnknown = true;
    std::vector<std::string> notes;
    for (const auto* picture : {&enlarged, &converted, &unknown}) {
        for (const bool sameAsOriginal : {false, true}) notes.push_back(HowItWasMade(*picture, true, sameAsOriginal));
    }
    return notes;
}

std::vector<std::string> LongestBlockLines() {
    const std::string sizes = tavix::FillIn(tavix::messages::kStripBytes, {"1,999,999", "1,999,999"});
    std::vector<std::string> lines;
    for (const auto& line : {tavix::messages::kStripBlockOpened, tavix::messages::kStripBlockComposed,
                             tavix::messages::kStripBlockPlanned, tavix::messages::kStripBlockOver}) {
        lines.push_back(tavix::FillIn(line, {sizes}));
    }
    return lines;
}

// The text as GTK lays it out in the label's own width: whole when no
// ellipsis was needed and it takes no more lines than the label has, a line
// to each 8 dialog units of its height, as Windows sizes a line of text.
void ExpectShownWhole(wxWindow& dialog, int id, const std::string& text) {
    wxWindow* control = dialog.FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    const int lines = static_cast<int>(
        std::lround(static_cast<double>(control->GetSize().y) / dialog.ConvertDialogToPixels(wxSize(0, 8)).y));
    control->SetLabel(wxString::FromUTF8(text));
    GtkLabel* label = GTK_LABEL(control->GetHandle());
    // GTK wraps and cuts a label in the width it was given on the screen.
    ASSERT_TRUE(tavix::ui_testing::HandleToolkitEventsUntil([&] {
        return gtk_widget_get_allocated_width(GTK_WIDGET(label)) == control->GetSize().x;
    }));
    PangoLayout* layout = gtk_label_get_layout(label);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    EXPECT_FALSE(pango_layout_is_ellipsized(layout)) << "\"" << text << "\" is cut with an ellipsis";
    EXPECT_LE(width, control->GetSize().x) << "\"" << text << "\"";
    EXPECT_LE(pango_layout_get_line_count(layout), lines) << "\"" << text << "\"";
}

// The strip's notes and the block's line are the program's own words: they
// show whole, the notes on two lines at most.
TEST_F(UserLanguage, TheStripsLongestTextsShowWhole) {
    tavix::EditorState state;
    CPictureEditorDlg dialog(state);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    wxWindow& window = *afx::NativeWindow(dialog);
    window.Show();
    for (const std::string& notes : LongestNotes()) {
        for (const int id : {IDC_BOOT_QUALITY, IDC_MENU_QUALITY, IDC_BROADCAST_QUALITY}) {
            ExpectShownWhole(window, id, notes);
        }
    }
    for (const std::string& line : LongestBlockLines()) ExpectShownWhole(window, IDC_BLOCK_SIZE, line);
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
