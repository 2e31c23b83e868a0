// A real main dialog on the display, shown without a modal loop, with a
// fresh editor state and a folder of its own (with a Chinese name, as users'
// folders often have) for the files a test writes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "core/editor_state.h"
#include "media/media_access.h"
#include "tests/support/image_builder.h"
#include "tests/ui/event_waits.h"
#include "ui/picture_editor_dlg.h"

namespace tavix::ui_testing {

// A whole 2 MiB image with the fixture pictures, for the size rules.
testing::Bytes TwoMebibyteImage();

// Clicks a button, radio button or check box of the window as the user does:
// the control's own click event, which the dialog's message map dispatches.
// Then waits as the user does while the busy cursor shows: for the pictures
// the click has the editor make on its worker thread.
void ClickControl(wxWindow& window, int id);
// The click alone: work it starts may still be running when this returns.
void ClickControlWithoutWaiting(wxWindow& window, int id);
// Handles the events that come in (event_waits.h) until the busy cursor is gone.
void WaitWhileBusy();

class EditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxDialog& Window() const;
    void Click(int id) const { ClickControl(Window(), id); }
    void ClickWithoutWaiting(int id) const { ClickControlWithoutWaiting(Window(), id); }
    // Presses a key while the dialog has the focus.
    void PressKey(int keyCode, int modifiers = wxMOD_NONE) const;
    std::string Text(int id) const;
    // The text a static control shows, or a picture control without a picture.
    std::string Label(int id) const;
    std::string PathInFolder(const std::string& name) const;
    // Writes a fixture image into the folder and opens it with the dialog.
    void OpenImage(const testing::Bytes& image, const std::string& name = "原始.bin") const;

    // How the dialog converts a chosen file; set before SetUp.
    media::PictureConverter converter = media::ConvertThroughMediaLibrary;
    std::unique_ptr<EditorState> state;
    std::unique_ptr<CPictureEditorDlg> dialog;
    std::filesystem::path folder;
};

}  // namespace tavix::ui_testing
