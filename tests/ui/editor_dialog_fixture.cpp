/*
 * Builds the main-dialog fixture and the helpers that drive it as a user would. SetUp makes a
 * folder of its own under the temporary directory, a fresh EditorState and a dialog created on it
 * with the fixture's converter. TearDown destroys the dialog, handles pending events so the
 * toolkit deletes its window, and removes the folder. Window, Text, Label and the key and click
 * helpers all reach controls through the native wxDialog, so they rely on SetUp having made the
 * dialog. Clicks send the control's own command event straight to it rather than mouse input.
 */
#include "tests/ui/editor_dialog_fixture.h"

#include <algorithm>
#include <random>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/native.h"
#include "res/resource.h"
#include "tests/ui/modal_expectations.h"

namespace tavix::ui_testing {

// Only the size and two offsets are set; both offsets lie inside the 0x200000-byte image.
testing::Bytes TwoMebibyteImage() {
    testing::ImageLayout layout;
    layout.imageSize = 0x200000;
    layout.blockOffset = 0x90000;
    layout.mainImageEnd = 0x1C0000;
    return testing::MakeFixtureImage(layout);
}

void EditorDialogTest::SetUp() {
    std::random_device entropy;
    // A table test is named "Test/Row": one folder, not a folder in a folder.
    std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(testName.begin(), testName.end(), '/', '-');
    // The random number keeps folders of repeated or parallel runs apart, and the test name makes
    // a leftover folder easy to trace.
    folder = std::filesystem::temp_directory_path() / ("tavix-ui-" + std::to_string(entropy()) + "-" + testName);
    folder /= std::filesystem::path(u8"画面");
    std::filesystem::create_directories(folder);

    // The state is made first because the dialog is constructed on *state.
    state = std::make_unique<EditorState>();
    dialog = std::make_unique<CPictureEditorDlg>(*state, nullptr, converter);
    ASSERT_TRUE(dialog->Create(IDD_MAIN));
    ASSERT_TRUE(Window().IsShown());
}

void EditorDialogTest::TearDown() {
    // The dialog is null only if SetUp stopped before making it.
    if (dialog) dialog->DestroyWindow();
    dialog.reset();
    // Top-level windows are deleted once pending events are processed.
    wxTheApp->ProcessPendingEvents();
    std::error_code ignored;
    // The random-named parent goes too, not just the 画面 folder; errors are ignored so that a
    // leftover file fails no test.
    std::filesystem::remove_all(folder.parent_path(), ignored);
}

wxDialog& EditorDialogTest::Window() const { return *dynamic_cast<wxDialog*>(afx::NativeWindow(*dialog)); }

void ClickControl(wxWindow& window, int id) {
    ClickControlWithoutWaiting(window, id);
    WaitWhileBusy();
}

// HandleEventsUntil gives up after three minutes, and the failed expectation then reports the
// cursor.
void WaitWhileBusy() { EXPECT_TRUE(HandleEventsUntil([] { return !wxIsBusy(); })) << "the busy cursor is still shown"; }

void ClickControlWithoutWaiting(wxWindow& window, int id) {
    wxWindow* control = window.FindWindow(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    // This is only an expectation: the event is still sent to a disabled control.
    EXPECT_TRUE(control->IsEnabled()) << "control " << id << " is greyed: no click reaches it";
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        // The value is set before the event so that the handler reads the new state. A check box
        // flips, and its event carries the new state: an unchecked box becomes checked and sends
        // 1.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->HandleWindowEvent(event);
        return;
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->HandleWindowEvent(event);
        return;
    }
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(control);
    control->HandleWindowEvent(event);
}

void EditorDialogTest::PressKey(int keyCode, int modifiers) const {
    // Each modifier bit sets its own flag: wxMOD_CONTROL | wxMOD_SHIFT sets both m_controlDown and
    // m_shiftDown.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    event.SetEventObject(&Window());
    Window().HandleWindowEvent(event);
}

std::string EditorDialogTest::Text(int id) const {
    const auto* edit = dynamic_cast<wxTextCtrl*>(Window().FindWindow(id));
    // A missing control gives a marker text naming the id rather than failing here, so the
    // caller's comparison fails and shows which id it was; Label does the same.
    return edit ? std::string(edit->GetValue().utf8_string()) : "<no edit control " + std::to_string(id) + ">";
}

std::string EditorDialogTest::Label(int id) const {
    const auto* control = dynamic_cast<wxControl*>(Window().FindWindow(id));
    return control ? std::string(control->GetLabelText().utf8_string()) : "<no control " + std::to_string(id) + ">";
}

std::string EditorDialogTest::PathInFolder(const std::string& name) const {
    const std::u8string folderText = folder.u8string();
    // The bytes of the UTF-8 path are copied as they are and joined with '/'; for example, the
    // folder …/画面 and "原始.bin" give "…/画面/原始.bin".
    return std::string(folderText.begin(), folderText.end()) + "/" + name;
}

void EditorDialogTest::OpenImage(const testing::Bytes& image, const std::string& name) const {
    testing::WriteFile(PathInFolder(name), image);
    // The click on IDOK must show one modal dialog, which ExpectOpenImage answers with the written
    // file's path.
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder(name)));
}

}  // namespace tavix::ui_testing
