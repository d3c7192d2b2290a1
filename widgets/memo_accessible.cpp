// The text area read through the accessibility interface: a screen reader, or any client that
// reads the area's text, reads all that the area keeps, not only the newest lines the view holds
// while it follows output.

#include "widgets/memo.h"
#include "widgets/toolkit.h"

#include <gtk/gtk.h>

namespace widgets {

namespace {

constexpr const char* memoKey = "tfd-memo";

gint (*toolkitCount)(AtkText* text) = nullptr;
gchar* (*toolkitText)(AtkText* text, gint start, gint end) = nullptr;

// The lines aside come back before the client learns how much there is, or reads any of it.
void holdAllFor(AtkText* text) {
    GtkWidget* view = gtk_accessible_get_widget(GTK_ACCESSIBLE(text));
    if (auto* memo =
            view ? static_cast<Memo*>(g_object_get_data(G_OBJECT(view), memoKey)) : nullptr) {
        memo->holdAll();
    }
}

gint countOfAll(AtkText* text) {
    holdAllFor(text);
    return toolkitCount(text);
}

gchar* textOfAll(AtkText* text, gint start, gint end) {
    holdAllFor(text);
    return toolkitText(text, start, end);
}

// All text views' accessibles share their class's text table: GTK 3's own, or GTK 2's
// accessibility module's once loaded. The class stays referenced, so the table stays as changed
// here. On GTK 2 the view's accessible is asked for only once the module is there: asked before,
// the view would keep one that does nothing.
void takeOverTextViewText(GtkWidget* view) {
    if (!toolkit::accessiblesReady(view)) {
        return;
    }
    AtkObject* accessible = gtk_widget_get_accessible(view);
    if (GTK_IS_ACCESSIBLE(accessible) && ATK_IS_TEXT(accessible)) {
        g_type_class_ref(G_OBJECT_TYPE(accessible));
        AtkTextIface* table = ATK_TEXT_GET_IFACE(accessible);
        if (table->get_character_count != countOfAll) {
            toolkitCount = table->get_character_count;
            toolkitText = table->get_text;
            table->get_character_count = countOfAll;
            table->get_text = textOfAll;
        }
    }
}

} // namespace

void Memo::readWholeWhenRead() {
    g_object_set_data(G_OBJECT(view_), memoKey, this);
    takeOverTextViewText(GTK_WIDGET(view_));
    // A module the desktop loads later, as the presses take it up; for as long as the view lives.
    g_signal_connect_object(gtk_settings_get_default(), "notify::gtk-modules",
                            G_CALLBACK(+[](GObject*, GParamSpec*, gpointer view) {
                                takeOverTextViewText(GTK_WIDGET(view));
                            }),
                            view_, GConnectFlags(0));
}

// Read through the accessibility interface, the area holds all it keeps, and goes on holding it
// while output comes: a client that reads it once reads it again. Cleared, it starts afresh.
void Memo::holdAll() {
    holdingAll_ = true;
    if (!earlier_.empty()) {
        putBack(earlier_.takeNewest(SIZE_MAX, SIZE_MAX));
    }
}

} // namespace widgets
