#include "platform/image_loader_warm_up.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

namespace afx {
namespace {

// GTK's own theme draws the marks of check boxes and radio buttons from SVG
// images. The first one it loads opens the image library's SVG module, and
// librsvg with it, and reads the MIME database to recognise the data: work
// on the thread that builds the main dialog, before the dialog can show. A
// tiny SVG loaded the same way, from a stream, does that part ahead on the
// other core while the toolkit starts (the window came about 5 % sooner).
// With another theme the load is merely wasted, off the main thread.
constexpr char kTinySvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
    "<rect width=\"16\" height=\"16\" fill=\"#bebebe\"/></svg>";

void LoadTinySvg() {
    GInputStream* stream = g_memory_input_stream_new_from_data(kTinySvg, sizeof kTinySvg - 1, nullptr);
    if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream_at_scale(stream, 16, 16, TRUE, nullptr, nullptr)) {
        g_object_unref(pixbuf);
    }
    g_object_unref(stream);
}

}  // namespace

ImageLoaderWarmUp::ImageLoaderWarmUp() : m_thread(LoadTinySvg) {}

ImageLoaderWarmUp::~ImageLoaderWarmUp() { m_thread.join(); }

}  // namespace afx
