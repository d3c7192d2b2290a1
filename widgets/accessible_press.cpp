#include "widgets/accessible_press.h"

#include "widgets/glib_handles.h"

#include <gtk/gtk.h>

namespace widgets {

namespace {

// Above the reading of output, the frames, the toolkit's layout and the bus's dispatch, all of
// which keep the loop from ever going idle while output pours in.
constexpr int pressPriority = G_PRIORITY_HIGH;

// The toolkit's own action of the buttons' accessible class, kept for what is not a button's
// click (GTK 2 also offers a press and a release).
gboolean (*toolkitAction)(AtkAction* action, gint index) = nullptr;

gboolean clickPressed(gpointer accessible) {
    // Gone from the loop before the click, whose handler may run a loop of its own (a command,
    // a dialog) in which further presses must come through.
    g_source_destroy(g_main_current_source());
    // The accessible lets go of a widget that is destroyed meanwhile.
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    if (widget && gtk_widget_is_sensitive(widget) && gtk_widget_get_visible(widget)) {
        gtk_button_clicked(GTK_BUTTON(widget));
    }
    return G_SOURCE_REMOVE;
}

// The bridge performs an action inside its dispatch of the bus message that asks for it; a
// click handler that ran a nested loop there would hold every further request until it
// returned. So the action only answers, and the click follows from a source of its own. What
// cannot be clicked is refused at once, so that the caller learns of it.
gboolean pressSoon(AtkAction* action, gint index) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    if (index != 0 || !widget || !GTK_IS_BUTTON(widget)) {
        return toolkitAction(action, index); // which refuses what is gone
    }
    if (!gtk_widget_is_sensitive(widget) || !gtk_widget_get_visible(widget)) {
        return FALSE;
    }
    // The source holds the accessible, not the widget, which may be destroyed meanwhile.
    g_idle_add_full(pressPriority, clickPressed, g_object_ref(action), g_object_unref);
    return TRUE;
}

// Every button's accessible class shares its action table with the push button's, check boxes
// and the dialogs' buttons included (GObject gives a subclass its parent's table unless it
// brings its own). A temporary button shows which class that is: GTK 3's own, or GTK 2's
// accessibility module's once loaded; without the module, GTK 2's accessibles do nothing and
// stay as they are. The class stays referenced, so the table stays as changed here.
void takeOverButtonAction() {
    const OwnedObject<GtkWidget> button{GTK_WIDGET(g_object_ref_sink(gtk_button_new()))};
    AtkObject* accessible = gtk_widget_get_accessible(button.get());
    if (GTK_IS_ACCESSIBLE(accessible) && ATK_IS_ACTION(accessible)) {
        g_type_class_ref(G_OBJECT_TYPE(accessible));
        AtkActionIface* table = ATK_ACTION_GET_IFACE(accessible);
        if (table->do_action != pressSoon) {
            toolkitAction = table->do_action;
            table->do_action = pressSoon;
        }
    }
    gtk_widget_destroy(button.get());
}

} // namespace

void pressAccessibleButtonsPromptly() {
    takeOverButtonAction();
    // The desktop may load the accessibility module later, through the toolkit's settings; the
    // toolkit's own handler of that change, connected first, has loaded it by then.
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-modules",
                     G_CALLBACK(+[](GObject*, GParamSpec*, gpointer) { takeOverButtonAction(); }),
                     nullptr);
}

} // namespace widgets
