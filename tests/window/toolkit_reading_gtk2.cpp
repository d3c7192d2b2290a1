// The window's readings on GTK 2: stock buttons, the dialog's action area, drawables.

#include "toolkit_reading.h"

namespace windowtest {

std::string captionOf(GtkWidget* button) {
    const gchar* label = gtk_button_get_label(GTK_BUTTON(button));
    if (!label) {
        return {};
    }
    GtkStockItem item;
    if (gtk_button_get_use_stock(GTK_BUTTON(button)) && gtk_stock_lookup(label, &item)) {
        return withoutMnemonics(item.label);
    }
    return label;
}

std::vector<GtkWidget*> dialogButtons(GtkWidget* dialog) {
    GList* buttons =
        gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
    std::vector<GtkWidget*> found;
    for (GList* item = buttons; item; item = item->next) {
        found.push_back(GTK_WIDGET(item->data));
    }
    g_list_free(buttons);
    return found;
}

// The stock pictures of GTK 2's message dialogs, by the icon names they stand for.
std::string iconOf(GtkWidget* dialog) {
    const std::pair<const char*, const char*> names[] = {
        {GTK_STOCK_DIALOG_INFO, "dialog-information"},
        {GTK_STOCK_DIALOG_QUESTION, "dialog-question"},
        {GTK_STOCK_DIALOG_WARNING, "dialog-warning"},
        {GTK_STOCK_DIALOG_ERROR, "dialog-error"},
    };
    GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(dialog));
    if (!GTK_IS_IMAGE(image) || gtk_image_get_storage_type(GTK_IMAGE(image)) != GTK_IMAGE_STOCK) {
        return {};
    }
    gchar* stock = nullptr;
    gtk_image_get_stock(GTK_IMAGE(image), &stock, nullptr);
    for (const auto& [stockId, name] : names) {
        if (stock && std::string(stock) == stockId) {
            return name;
        }
    }
    return stock ? stock : "";
}

void attachKeyboard(GdkEvent*) {
    // GTK 2 takes key events without a device.
}

void attachPointer(GdkEvent*) {
    // And button events without one.
}

const char* const drawnSignal = "expose-event";

GdkPixbuf* pixbufOfScreen(GtkWidget* toplevel, int x, int y, int width, int height) {
    return gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(toplevel), nullptr, x, y, 0,
                                        0, width, height);
}

} // namespace windowtest
