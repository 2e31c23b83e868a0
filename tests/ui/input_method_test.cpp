// A dialog's windows join the user's input method when first used, not all
// at once before the dialog is on the screen: an edit box keeps GTK's own
// context until it first takes the focus, and showing a dialog leaves the
// desktop's choice of input method as it found it.
#include <clocale>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include "platform/dialog.h"
#include "platform/native.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"

namespace tavix::ui_testing {
namespace {

constexpr const char* kBuiltInContext = "gtk-im-context-simple";

// A string property of a GObject, or "<none>" when it is unset.
std::string StringProperty(gpointer object, const char* name) {
    gchar* value = nullptr;
    g_object_get(object, name, &value, nullptr);
    std::string text = value ? value : "<none>";
    g_free(value);
    return text;
}

std::string DesktopsChoice() { return StringProperty(gtk_settings_get_default(), "gtk-im-module"); }

// What GTK sends an entry as its window gives it the keyboard.
void GiveFocus(GtkWidget* entry) {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(entry)));
    event->focus_change.in = TRUE;
    gtk_widget_send_focus_change(entry, event);
    gdk_event_free(event);
}

// The context wxWidgets gives a window it draws itself (the dialog's own
// client area), which it keeps to itself.
struct DrawnWindowContext : wxWindow {
    static GtkIMContext* Of(wxWindow& window) { return window.*(&DrawnWindowContext::m_imContext); }
};

// The character type of a locale whose default input method, for GTK, is
// not its own context, for one test; GTK asks again once it is put back.
class ChineseCharacterType {
public:
    ChineseCharacterType() : m_before(std::setlocale(LC_CTYPE, nullptr)) {
        m_set = std::setlocale(LC_CTYPE, "zh_CN.UTF-8") != nullptr;
    }
    ~ChineseCharacterType() {
        std::setlocale(LC_CTYPE, m_before.c_str());
        gtk_settings_reset_property(gtk_settings_get_default(), "gtk-im-module");
    }
    bool Set() const { return m_set; }

private:
    std::string m_before;
    bool m_set = false;
};

TEST(InputMethod, ADialogsOwnWindowIsRealizedWithGtksOwnContext) {
    const ChineseCharacterType chinese;
    ASSERT_TRUE(chinese.Set()) << "the zh_CN.UTF-8 locale is not installed";
    CDialog dialog(IDD_ABOUTBOX);
    ASSERT_TRUE(dialog.Create(IDD_ABOUTBOX));
    wxWindow* window = afx::NativeWindow(dialog);
    window->Show();
    GtkIMContext* own = DrawnWindowContext::Of(*window);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(own)), kBuiltInContext);

    // A context given the same window now takes the locale's default.
    GtkIMContext* later = gtk_im_multicontext_new();
    gtk_im_context_set_client_window(later, window->GTKGetDrawingWindow());
    EXPECT_STRNE(gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(later)), kBuiltInContext)
        << "for Chinese, GTK's default is XIM";
    gtk_im_context_set_client_window(later, nullptr);
    g_object_unref(later);
    dialog.DestroyWindow();
}

TEST(InputMethod, ShowingADialogLeavesTheDesktopsChoiceAsItWas) {
    const std::string before = DesktopsChoice();
    ASSERT_NE(before, kBuiltInContext) << "the test needs a desktop that chose another context";
    CDialog dialog(IDD_ABOUTBOX);
    ASSERT_TRUE(dialog.Create(IDD_ABOUTBOX));
    EXPECT_EQ(DesktopsChoice(), before) << "made";
    afx::NativeWindow(dialog)->Show();
    EXPECT_EQ(DesktopsChoice(), before) << "shown";
    dialog.DestroyWindow();
}

TEST_F(EditorDialogTest, EditBoxesKeepGtksOwnContextUntilTheyFirstTakeTheFocus) {
    for (const int id : {IDC_BIN_PATH, IDC_BOOT_PATH, IDC_MENU_PATH, IDC_BROADCAST_PATH}) {
        auto* edit = dynamic_cast<wxTextCtrl*>(Window().FindWindow(id));
        ASSERT_NE(edit, nullptr) << id;
        GtkWidget* entry = edit->GetHandle();
        ASSERT_TRUE(gtk_widget_get_realized(entry)) << id;
        EXPECT_EQ(StringProperty(entry, "im-module"), kBuiltInContext) << id << ", shown";
        // A command writes a path into the box.
        edit->ChangeValue(wxString::FromUTF8("画面/开机.m2v"));
        EXPECT_EQ(StringProperty(entry, "im-module"), kBuiltInContext) << id << ", written into";

        GiveFocus(entry);
        EXPECT_EQ(StringProperty(entry, "im-module"), "<none>") << id << ", focused: the user's choice";
    }
    EXPECT_NE(DesktopsChoice(), kBuiltInContext);
}

}  // namespace
}  // namespace tavix::ui_testing
