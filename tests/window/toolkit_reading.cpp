// The readings of the window that both toolkits do alike.

#include "toolkit_reading.h"

namespace windowtest {

// Copies the label without its underscores: "_Open" gives "Open". The first character is read at
// once, so label must not be null; captionOf returns early in that case.
std::string withoutMnemonics(const char* label) {
    std::string caption;
    for (const char* c = label; *c; ++c) {
        if (*c != '_') {
            caption += *c;
        }
    }
    return caption;
}

std::vector<Color> pixelsOf(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    // The handler gets this local's address, so it has to be disconnected on every path before the
    // function returns.
    bool drawn = false;
    // The drawing signal's second argument differs between the toolkits; it is not read here.
    const gulong handler = g_signal_connect_after(
        toplevel, drawnSignal, G_CALLBACK(+[](GtkWidget*, gpointer, gpointer flag) {
            *static_cast<bool*>(flag) = true;
            // FALSE lets the drawing signal go on to other handlers.
            return gboolean{FALSE};
        }),
        &drawn);
    // A window that is already up to date would not draw by itself, and the wait below would run
    // into its timeout.
    gtk_widget_queue_draw(toplevel);
    const bool exposed = waitUntil([&drawn] { return drawn; });
    g_signal_handler_disconnect(toplevel, handler);
    if (!exposed) {
        return {};
    }
    pump();
    // Waits until the X server has carried out the requests sent so far; otherwise the screen
    // could be read before the drawing has arrived there.
    gdk_display_sync(gdk_display_get_default());
    gint x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GdkPixbuf* pixbuf = pixbufOfScreen(toplevel, x, y, allocation.width, allocation.height);
    std::vector<Color> pixels;
    if (!pixbuf) {
        return pixels;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < gdk_pixbuf_get_height(pixbuf); ++row) {
        for (int column = 0; column < gdk_pixbuf_get_width(pixbuf); ++column) {
            // Rows can be padded, so a row starts at a multiple of the stride, not of width times
            // channels. A fourth channel, alpha, is stepped over.
            const guchar* pixel = data + row * stride + column * channels;
            pixels.push_back({pixel[0], pixel[1], pixel[2]});
        }
    }
    g_object_unref(pixbuf);
    return pixels;
}

} // namespace windowtest
