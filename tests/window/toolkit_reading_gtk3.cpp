// The window's readings on GTK 3: labels with mnemonics, button boxes, windows drawn by frames.

#include "toolkit_reading.h"

namespace windowtest {

namespace {

std::string withoutMnemonics(const char* label) {
    std::string caption;
    for (const char* c = label; *c; ++c) {
        if (*c != '_') {
            caption += *c;
        }
    }
    return caption;
}

void collectButtons(GtkWidget* widget, gpointer found) {
    if (GTK_IS_BUTTON(widget) && GTK_IS_BUTTON_BOX(gtk_widget_get_parent(widget))) {
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), collectButtons, found);
    }
}

void collectImages(GtkWidget* widget, gpointer found) {
    if (GTK_IS_IMAGE(widget) && gtk_widget_get_visible(widget)) {
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), collectImages, found);
    }
}

} // namespace

std::string captionOf(GtkWidget* button) {
    const gchar* label = gtk_button_get_label(GTK_BUTTON(button));
    if (!label) {
        return {};
    }
    return gtk_button_get_use_underline(GTK_BUTTON(button)) ? withoutMnemonics(label) : label;
}

// GTK 3 hides the action area; its buttons are those of the dialog's button box.
std::vector<GtkWidget*> dialogButtons(GtkWidget* dialog) {
    std::vector<GtkWidget*> found;
    gtk_container_forall(GTK_CONTAINER(dialog), collectButtons, &found);
    return found;
}

std::string iconOf(GtkWidget* dialog) {
    std::vector<GtkWidget*> images;
    gtk_container_forall(GTK_CONTAINER(dialog), collectImages, &images);
    for (GtkWidget* image : images) {
        if (gtk_image_get_storage_type(GTK_IMAGE(image)) == GTK_IMAGE_ICON_NAME) {
            const gchar* name = nullptr;
            gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
            return name ? name : "";
        }
    }
    return {};
}

void attachKeyboard(GdkEvent* event) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
}

void attachPointer(GdkEvent* event) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
}

std::vector<Color> pixelsOf(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    bool drawn = false;
    const gulong handler = g_signal_connect_after(
        toplevel, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return gboolean{FALSE};
        }),
        &drawn);
    gtk_widget_queue_draw(toplevel);
    const bool exposed = waitUntil([&drawn] { return drawn; });
    g_signal_handler_disconnect(toplevel, handler);
    if (!exposed) {
        return {};
    }
    pump();
    gdk_display_sync(gdk_display_get_default());
    gint x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gtk_widget_get_window(toplevel), x, y,
                                                   allocation.width, allocation.height);
    std::vector<Color> pixels;
    if (!pixbuf) {
        return pixels;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < gdk_pixbuf_get_height(pixbuf); ++row) {
        for (int column = 0; column < gdk_pixbuf_get_width(pixbuf); ++column) {
            const guchar* pixel = data + row * stride + column * channels;
            pixels.push_back({pixel[0], pixel[1], pixel[2]});
        }
    }
    g_object_unref(pixbuf);
    return pixels;
}

} // namespace windowtest
