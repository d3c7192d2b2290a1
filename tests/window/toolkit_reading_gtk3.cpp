// The window's readings on GTK 3: labels with mnemonics, button boxes, windows drawn by frames.

#include "toolkit_reading.h"

namespace windowtest {

namespace {

// Walks the widget tree depth first and passes the same vector down through the gpointer. A
// matching button is not searched further, while a button outside a button box is walked through
// like other containers. gtk_container_forall also visits internal children, which
// gtk_container_get_children would leave out.
void collectButtons(GtkWidget* widget, gpointer found) {
    if (GTK_IS_BUTTON(widget) && GTK_IS_BUTTON_BOX(gtk_widget_get_parent(widget))) {
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), collectButtons, found);
    }
}

// The same walk for images; hidden ones are skipped, so iconOf sees just those that can be on the
// screen.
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
    // Underscores are marks only if the button uses them as such; otherwise "a_b" is shown
    // literally and stays as it is.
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
    // The first visible image that is set by icon name decides; images of other storage types are
    // passed over.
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

// The header's extern declaration gives this constant external linkage; a namespace-level const
// would otherwise be local to its source file.
const char* const drawnSignal = "draw";

// x and y count from the top left of the toplevel's window. The caller owns the returned pixbuf
// and has to unref it.
GdkPixbuf* pixbufOfScreen(GtkWidget* toplevel, int x, int y, int width, int height) {
    return gdk_pixbuf_get_from_window(gtk_widget_get_window(toplevel), x, y, width, height);
}

} // namespace windowtest
