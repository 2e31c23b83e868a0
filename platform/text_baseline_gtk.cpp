#include "platform/text_baseline.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace afx {
namespace {

struct Line {
    int height;    // the widget's natural height
    int baseline;  // from its top
};

// Where the widget puts its baseline at the height it would choose. Only a
// widget aligned on its baseline reports one, hence the alignment for the
// question.
Line NaturalLine(GtkWidget* widget, int width) {
    const GtkAlign alignment = gtk_widget_get_valign(widget);
    gtk_widget_set_valign(widget, GTK_ALIGN_BASELINE);
    int minimumHeight = 0;
    int minimumBaseline = 0;
    Line line{};
    gtk_widget_get_preferred_height_and_baseline_for_width(widget, width, &minimumHeight, &line.height,
                                                           &minimumBaseline, &line.baseline);
    gtk_widget_set_valign(widget, alignment);
    return line;
}

}  // namespace

// A label of wxWidgets keeps its text at its top. An entry keeps its text in
// the middle of its height, and a radio or check button its label.
int TextBaseline(const wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    const wxSize size = control.GetSize();
    if (dynamic_cast<const wxStaticText*>(&control)) return NaturalLine(widget, size.x).baseline;
    if (GTK_IS_BIN(widget)) {
        if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget))) widget = label;
    }
    const Line line = NaturalLine(widget, size.x);
    return (size.y - line.height) / 2 + line.baseline;
}

}  // namespace afx
