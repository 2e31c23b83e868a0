/*
 * Implements the hooks and expectations declared in the header. FailingModalHook sends wxWidgets'
 * dialog-test failures to gtest at the line of the wxTEST_DIALOG that made them.
 * UnexpectedDialogGuard fails any modal dialog shown outside such a block, unless the counter
 * raised by AllowRealModalLoop is above zero. Each expectation's OnInvoked checks what its dialog
 * shows: text, caption, style flags, layout and, for the editor's own dialogs, the icon. It then
 * returns the id the dialog should end with. The four file-dialog factories differ only in kind
 * and in which of the shared wildcards they pass.
 */
#include "tests/ui/modal_expectations.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/iconbndl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/icon_data.h"
#include "platform/picture_static.h"
#include "platform/win_app.h"
#include "res/resource.h"

namespace tavix::ui_testing {
namespace {

// A counter rather than a flag, so nested AllowRealModalLoop scopes work: each constructor adds
// one, each destructor takes one away, and the guard lets dialogs through while it is above zero.
int g_realModalLoopsAllowed = 0;

std::string Utf8(const wxString& text) { return std::string(text.utf8_string()); }

// A dialog the editor opens shows the program's icon, large and small, as
// its main window does, rather than none, which leaves the system's own.
void ExpectTheProgramsIcon(const wxDialog& dialog) {
    const AfxIcon& program = *AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    const wxIconBundle& icons = dialog.GetIcons();
    for (const int size : {32, 16}) {
        // FALLBACK_NONE makes a missing size fail here instead of being made up by scaling another
        // size.
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << "no icon of " << size << " pixels";
        const wxImage shown = icon.ConvertToImage();
        const wxImage expected = afx::IconOfSize(program, size).ConvertToImage();
        // wxImage data is RGB, three bytes a pixel, so 3072 bytes are compared at 32 pixels and
        // 768 at 16; alpha lives apart and is not compared.
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + 3 * size * size, expected.GetData()))
            << "the icon of " << size << " pixels is not the program's";
    }
}

}  // namespace

// A wxID_NONE from the base would let the dialog run a real modal loop and block the test, so it
// is turned into Cancel.
int FailingModalHook::Enter(wxDialog* dialog) {
    const int answer = wxTestingModalHook::Enter(dialog);
    return answer == wxID_NONE ? wxID_CANCEL : answer;
}

// Reports at the file and line of the wxTEST_DIALOG, so the failure points at the test rather than
// into wxWidgets.
void FailingModalHook::ReportFailure(const wxString& message) {
    ADD_FAILURE_AT(m_file, m_line) << Utf8(message);
}

// wxID_NONE lets the dialog run its real modal loop, as the application test needs; otherwise the
// dialog is failed and closed with Cancel.
int UnexpectedDialogGuard::Enter(wxDialog* dialog) {
    if (g_realModalLoopsAllowed > 0) return wxID_NONE;
    ADD_FAILURE() << "unexpected modal dialog \"" << Utf8(dialog->GetTitle()) << "\"";
    return wxID_CANCEL;
}

AllowRealModalLoop::AllowRealModalLoop() { ++g_realModalLoopsAllowed; }

AllowRealModalLoop::~AllowRealModalLoop() { --g_realModalLoopsAllowed; }

int ExpectMessageBox::OnInvoked(wxMessageDialog* box) const {
    EXPECT_EQ(Utf8(box->GetMessage()), m_text);
    EXPECT_EQ(Utf8(box->GetCaption()), m_caption) << "message: " << m_text;
    const long style = box->GetMessageDialogStyle();
    EXPECT_EQ(style & wxICON_MASK, m_icon) << "message: " << m_text;
    // Only the button bits are masked, and they must be exactly wxOK: a box with wxOK | wxCANCEL
    // fails.
    EXPECT_EQ(style & (wxOK | wxCANCEL | wxYES_NO | wxHELP), wxOK) << "message: " << m_text;
    return wxID_OK;
}

ExpectMessageBox ExpectError(const std::string& text) { return ExpectMessageBox(text, "Error:", wxICON_EXCLAMATION); }

int ExpectQuestion::OnInvoked(wxMessageDialog* box) const {
    EXPECT_EQ(Utf8(box->GetMessage()), m_text);
    EXPECT_EQ(Utf8(box->GetCaption()), "请确认:");
    const long style = box->GetMessageDialogStyle();
    EXPECT_EQ(style & wxICON_MASK, wxICON_QUESTION);
    EXPECT_EQ(style & (wxOK | wxCANCEL | wxYES_NO | wxHELP), wxYES_NO | wxCANCEL);
    return m_answer;
}

// Only the file name inside the curly quotes is required; the rest of GTK's wording changes with
// the language.
int ExpectReplaceQuestion::OnInvoked(wxMessageDialog* box) const {
    // In GTK's words, which follow the language: the name is what must be there.
    const std::string message = Utf8(box->GetMessage());
    EXPECT_NE(message.find("“" + m_fileName + "”"), std::string::npos) << message;
    const long style = box->GetMessageDialogStyle();
    EXPECT_EQ(style & wxICON_MASK, wxICON_QUESTION);
    EXPECT_EQ(style & (wxOK | wxCANCEL | wxYES_NO | wxHELP), wxYES_NO);
    return m_answer;
}

// An empty m_path cancels; otherwise SetPath puts the answer where the code under test reads it,
// and the dialog ends with OK.
int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const {
    const long style = dialog->GetWindowStyle();
    EXPECT_EQ((style & wxFD_OPEN) != 0, m_kind == FileDialogKind::Open);
    EXPECT_EQ((style & wxFD_SAVE) != 0, m_kind == FileDialogKind::Save);
    EXPECT_EQ((style & wxFD_OVERWRITE_PROMPT) != 0, m_kind == FileDialogKind::Save)
        << "a save dialog asks before it replaces a file";
    // Checked for both kinds, so an open of a missing file reaches the editor's own error.
    EXPECT_EQ(style & wxFD_FILE_MUST_EXIST, 0) << "the command says what is wrong with a file that does not exist";
    EXPECT_EQ(Utf8(dialog->GetWildcard()), m_wildcard);
    EXPECT_EQ(Utf8(dialog->GetFilename()), m_startName) << "the name the dialog starts with";
    if (m_path.empty()) return wxID_CANCEL;
    dialog->SetPath(wxString::FromUTF8(m_path));
    return wxID_OK;
}

// The filters "*.bin|*.bin|*.*|*.*|" and "*.mpg|*.mpg|*.*|*.*|", and the
// replacement filter, with "all files" written the way GTK matches every name.
constexpr const char kImageWildcard[] = "*.bin|*.bin|*.*|*";
constexpr const char kPictureWildcard[] = "*.mpg|*.mpg|*.*|*";
// Not constexpr and outside the anonymous namespace, because the header declares it extern for
// tests of the replace command.
const char kReplacementWildcard[] =
    "所有支持的画面|*.mpg;*.mpeg;*.m2v;*.m1v;*.mpv;*.vob;*.ts;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.webp|"
    "MPEG 视频|*.mpg;*.mpeg;*.m2v;*.m1v;*.mpv;*.vob;*.ts|"
    "图片|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.webp|"
    "*.*|*";

ExpectFileDialog ExpectOpenImage(const std::string& path) {
    return ExpectFileDialog(FileDialogKind::Open, kImageWildcard, path);
}

ExpectFileDialog ExpectSaveImage(const std::string& path) {
    return ExpectFileDialog(FileDialogKind::Save, kImageWildcard, path);
}

// Opening a replacement takes every supported picture format, while saving a picture offers only
// .mpg.
ExpectFileDialog ExpectOpenPicture(const std::string& path) {
    return ExpectFileDialog(FileDialogKind::Open, kReplacementWildcard, path);
}

ExpectFileDialog ExpectSavePicture(const std::string& path) {
    return ExpectFileDialog(FileDialogKind::Save, kPictureWildcard, path);
}

// Order matters: layout checks first, then the optional user action, then the optional export,
// then a click on the picture to close the viewer.
int ExpectPictureView::OnInvoked(wxDialog* dialog) const {
    EXPECT_EQ(Utf8(dialog->GetTitle()), m_caption);
    ExpectTheProgramsIcon(*dialog);
    auto* picture = dynamic_cast<afx::PictureStatic*>(dialog->FindWindow(IDC_PICTURE_VIEW));
    auto* exportButton = dynamic_cast<wxButton*>(dialog->FindWindow(IDC_EXPORT_PICTURE));
    if (!picture || !exportButton) {
        ADD_FAILURE() << "the viewer lacks its picture or its button";
        return wxID_CANCEL;
    }
    EXPECT_TRUE(picture->Picture().IsOk());
    EXPECT_EQ(picture->Picture().GetSize(), wxSize(m_width, m_height));
    EXPECT_EQ(picture->GetRect(), wxRect(0, 0, m_width, m_height)) << "the picture fills the top, at its size";
    EXPECT_EQ(Utf8(exportButton->GetLabelText()), "另存为...");
    // The button in a row of its own below the picture, whole, at the right.
    const wxSize client = dialog->GetClientSize();
    const wxRect button = exportButton->GetRect();
    EXPECT_GE(client.x, m_width) << "at least as wide as the picture";
    EXPECT_GT(button.y, m_height) << "below the picture";
    EXPECT_TRUE(wxRect(client).Contains(button)) << "inside the dialog";
    EXPECT_GT(button.x + button.width / 2, client.x / 2) << "at the right";
    // Bounds the space under the picture: with a 30-pixel button, the dialog may be at most 90
    // pixels taller than the picture.
    EXPECT_LE(client.y - m_height, 3 * button.height) << "a row, not more";
    // The row's controls whole, inside the dialog, beside each other and below the picture.
    for (int id : {IDC_FIT_BARS, IDC_FIT_FILL, IDC_FIT_STRETCH, IDC_SAFE_AREA}) {
        const wxWindow* control = dialog->FindWindow(id);
        if (!control) {
            ADD_FAILURE() << "the viewer lacks control " << id;
            continue;
        }
        EXPECT_TRUE(wxRect(client).Contains(control->GetRect())) << id;
        EXPECT_GT(control->GetRect().y, m_height) << id;
        EXPECT_FALSE(control->GetRect().Intersects(button)) << id;
        // A control narrower than its best size would cut its label.
        EXPECT_GE(control->GetSize().x, control->GetBestSize().x) << "text cut: " << id;
    }
    if (m_action) m_action(*dialog);
    if (m_export) {
        wxCommandEvent press(wxEVT_BUTTON, IDC_EXPORT_PICTURE);
        press.SetEventObject(exportButton);
        exportButton->HandleWindowEvent(press);
        // A return code still 0 after the export shows that saving did not end the modal loop.
        EXPECT_EQ(dialog->GetReturnCode(), 0) << "saving does not end the viewer";
    }
    // A click on the picture closes the viewer, as the user closes it.
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(picture);
    picture->HandleWindowEvent(click);
    // Checked so the test fails when the click does not end the viewer, instead of the hook's
    // answer hiding it.
    EXPECT_EQ(dialog->GetReturnCode(), IDOK) << "the click did not close the viewer";
    return IDOK;
}

int ExpectAboutBox::OnInvoked(wxDialog* dialog) const {
    EXPECT_EQ(Utf8(dialog->GetTitle()), "关于 Tavix");
    ExpectTheProgramsIcon(*dialog);
    // The template gives 235 x 55 dialog units, converted with the dialog's own font.
    EXPECT_EQ(dialog->GetClientSize(), dialog->ConvertDialogToPixels(wxSize(235, 55)));
    std::vector<std::string> texts;
    int icons = 0;
    std::string button;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) texts.push_back(Utf8(label->GetLabelText()));
        if (dynamic_cast<wxStaticBitmap*>(child)) ++icons;
        if (auto* ok = dynamic_cast<wxButton*>(child)) button = Utf8(ok->GetLabelText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Tavix Version 1.0", "开机画面与菜单、广播背景编辑工具"}));
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(button, "确定");
    return 1;  // IDOK, as the box's OK button ends it
}

}  // namespace tavix::ui_testing
