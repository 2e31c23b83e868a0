// The labels and radio buttons beside an edit box stand on the line of its
// text, as the display shows them: the same characters in the box and beside
// it end on the same row of pixels.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"

namespace tavix::ui_testing {
namespace {

// The text is dark; the boxes' frames, the radio buttons' circles and the
// backgrounds are lighter.
constexpr int kInkLuminance = 100;

// The lowest row of the display's pixels in the rectangle of the dialog's
// client area that holds a pixel of text, counted from the top of the
// client area; -1 for none. A display may have several pixels to each of
// the window's (GDK_SCALE).
int LowestInkRow(const wxWindow& dialog, const wxRect& area) {
    GdkWindow* window = dialog.GTKGetDrawingWindow();
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(window, area.x, area.y, area.width, area.height);
    if (!pixels) return -1;
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const int width = gdk_pixbuf_get_width(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    int lowest = -1;
    for (int y = gdk_pixbuf_get_height(pixels) - 1; y >= 0 && lowest < 0; --y) {
        for (int x = 0; x < width; ++x) {
            const guchar* pixel = data + y * stride + x * channels;
            if ((299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000 < kInkLuminance) {
                lowest = area.y * gdk_window_get_scale_factor(window) + y;
                break;
            }
        }
    }
    g_object_unref(pixels);
    return lowest;
}

wxWindow* LabelShowing(const wxWindow& dialog, const wxString& text) {
    for (wxWindow* child : dialog.GetChildren()) {
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label && label->GetLabel() == text) return label;
    }
    return nullptr;
}

struct Row {
    const char* text;  // shown beside the box, and put in it for the test
    int editId;
    int besideId;      // a radio button; 0 for the label that shows the text
};

// The labels of the picture displays, and the size choice beside the BIN path.
constexpr Row kRows[] = {
    {"开机画面：", IDC_BOOT_PATH, 0},
    {"菜单背景：", IDC_MENU_PATH, 0},
    {"广播背景：", IDC_BROADCAST_PATH, 0},
    {"1M", IDC_BIN_PATH, IDC_SIZE_1M},
    {"2M", IDC_BIN_PATH, IDC_SIZE_2M},
};

TEST_F(EditorDialogTest, LabelsAndRadioButtonsStandOnTheLineOfTheTextInTheEditBoxBesideThem) {
    for (const Row& row : kRows) {
        const wxString text = wxString::FromUTF8(row.text);
        auto* edit = dynamic_cast<wxTextCtrl*>(Window().FindWindow(row.editId));
        wxWindow* beside = row.besideId ? Window().FindWindow(row.besideId) : LabelShowing(Window(), text);
        ASSERT_TRUE(edit && beside) << row.text;
        edit->ChangeValue(text);
        // Inside the box's frame, where its text is drawn.
        wxRect inEdit = edit->GetRect();
        inEdit.Deflate(edit->GetCharWidth(), 0);
        // Painting follows the events.
        Window().Raise();
        int editFoot = -1;
        int besideFoot = -1;
        for (int i = 0; i < 200; ++i) {
            wxTheApp->Yield();
            editFoot = LowestInkRow(Window(), inEdit);
            besideFoot = LowestInkRow(Window(), beside->GetRect());
            if (editFoot >= 0 && besideFoot >= 0 && i >= 20) break;
            wxMilliSleep(10);
        }
        ASSERT_GE(editFoot, 0) << "no text shows in the edit box of \"" << row.text << "\"";
        ASSERT_GE(besideFoot, 0) << "no text shows beside the edit box: \"" << row.text << "\"";
        // A text centred in an odd number of spare pixels of the window may
        // round either way.
        EXPECT_NEAR(besideFoot, editFoot, Window().GetContentScaleFactor()) << "\"" << row.text << "\"";
    }
}

}  // namespace
}  // namespace tavix::ui_testing
