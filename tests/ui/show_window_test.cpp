// A dialog hears WM_SHOWWINDOW as its window shows and hides. On GTK it
// comes once the window is mapped: the editor starts loading FFmpeg's part
// then, and never while the window is being made.
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include "platform/dialog.h"
#include "platform/message_map.h"
#include "platform/native.h"
#include "res/resource.h"

namespace tavix::ui_testing {
namespace {

struct HeardShow {
    bool shown;
    bool mapped;  // the window on the X server as the message came
};

class ShowRecordingDialog : public CDialog {
public:
    ShowRecordingDialog() : CDialog(IDD_ABOUTBOX) {}
    std::vector<HeardShow> heard;

protected:
    void OnShowWindow(bool show, UINT status) {
        CDialog::OnShowWindow(show, status);
        const wxWindow* window = afx::NativeWindow(*this);
        heard.push_back({show, window && gtk_widget_get_mapped(window->GetHandle())});
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShowRecordingDialog, CDialog)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST(DialogMessages, ShowWindowComesOnceTheWindowIsMappedAndAgainAsItHides) {
    ShowRecordingDialog dialog;
    // The about box's template has no WS_VISIBLE: made, not shown.
    ASSERT_TRUE(dialog.Create(IDD_ABOUTBOX));
    EXPECT_TRUE(dialog.heard.empty());
    wxWindow* window = afx::NativeWindow(dialog);
    ASSERT_NE(window, nullptr);

    window->Show();
    ASSERT_EQ(dialog.heard.size(), 1u);
    EXPECT_TRUE(dialog.heard[0].shown);
    EXPECT_TRUE(dialog.heard[0].mapped);

    window->Hide();
    ASSERT_EQ(dialog.heard.size(), 2u);
    EXPECT_FALSE(dialog.heard[1].shown);
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace tavix::ui_testing
