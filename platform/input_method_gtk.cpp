#include "platform/input_method.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

namespace afx {
namespace {

// GTK's own context: no module to load, no server, no file of the system's.
constexpr const char* kBuiltInContext = "gtk-im-context-simple";
// The application's choice of context, which outranks the desktop's but not
// GTK_IM_MODULE; an entry's own "im-module" outranks both.
constexpr const char* kContextSetting = "gtk-im-module";

// Runs before the entry's own focus handler, which hands the focus to the
// input method: with the entry's choice cleared, GTK makes the context it
// would have chosen there and then.
gboolean JoinOnFirstFocus(GtkWidget* entry, GdkEvent*, gpointer) {
    g_signal_handlers_disconnect_by_func(entry, reinterpret_cast<gpointer>(JoinOnFirstFocus), nullptr);
    g_object_set(entry, "im-module", nullptr, nullptr);
    return FALSE;
}

}  // namespace

BuiltInInputMethodWhileRealizing::BuiltInInputMethodWhileRealizing() {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    g_object_set(settings, kContextSetting, kBuiltInContext, nullptr);
    m_held = true;
}

// Back to the desktop's choice. GTK notes the change and moves each
// context to it at the context's next use.
BuiltInInputMethodWhileRealizing::~BuiltInInputMethodWhileRealizing() {
    if (!m_held) return;
    if (GtkSettings* settings = gtk_settings_get_default()) gtk_settings_reset_property(settings, kContextSetting);
}

void JoinInputMethodOnFocus(wxTextCtrl& edit) {
    GtkWidget* entry = edit.GetHandle();
    if (!GTK_IS_ENTRY(entry)) return;
    g_object_set(entry, "im-module", kBuiltInContext, nullptr);
    g_signal_connect(entry, "focus-in-event", G_CALLBACK(JoinOnFirstFocus), nullptr);
}

}  // namespace afx
