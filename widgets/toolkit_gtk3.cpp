// The GTK 3 side of the toolkit differences. Fonts and colours come from small style sheets that
// each widget carries for itself, the sizes of our controls from one style sheet for the screen
// whose rules select their own style class; so nothing leaks into other windows (the dialogs,
// the folder chooser). The focus order is kept by the containers' focus handlers.

#include "widgets/glib_handles.h"
#include "widgets/screen_style_gtk3.h"
#include "widgets/toolkit.h"

#include <algorithm>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <memory>
#include <stdexcept>
#include <string>

namespace widgets::toolkit {

namespace {

std::string cssColor(Rgb c) {
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

// Each widget has one style sheet per purpose; setting it again replaces the rules, so a colour
// set twice leaves no stale rule behind.
void restyle(GtkWidget* widget, const char* purpose, const std::string& css) {
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), purpose));
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                       GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_set_data_full(G_OBJECT(widget), purpose, provider, g_object_unref);
    }
    GError* rawError = nullptr;
    if (!gtk_css_provider_load_from_data(provider, css.c_str(), -1, &rawError)) {
        const OwnedError error{rawError};
        throw std::logic_error("style sheet '" + css + "' refused: " + error->message);
    }
}

// The widget and every widget inside it, gathered before any is styled: a refused style sheet
// throws, and must not do so through GTK's frames.
void gather(GtkWidget* widget, gpointer found) {
    static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), gather, found);
    }
}

// Tab and Shift+Tab inside the container: the next child in the order that takes the focus,
// starting behind the child that holds it now (which may move it inside itself first).
gboolean focusInOrder(GtkWidget* container, GtkDirectionType direction, gpointer data) {
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) {
        return FALSE; // the arrow keys keep GTK's own rules
    }
    std::vector<GtkWidget*> order = *static_cast<const std::vector<GtkWidget*>*>(data);
    if (direction == GTK_DIR_TAB_BACKWARD) {
        std::reverse(order.begin(), order.end());
    }
    auto next = order.begin();
    if (GtkWidget* current = gtk_container_get_focus_child(GTK_CONTAINER(container))) {
        next = std::find(order.begin(), order.end(), current);
        if (next == order.end()) {
            next = order.begin();
        } else if (gtk_widget_is_focus(current)) {
            // A button is a container too, and one in a window without the keyboard focus
            // would take the focus again instead of passing it on.
            ++next;
        }
    }
    // GTK's own handler would go on by position otherwise.
    g_signal_stop_emission_by_name(container, "focus");
    for (; next != order.end(); ++next) {
        if (gtk_widget_child_focus(*next, direction)) {
            return TRUE;
        }
    }
    return FALSE;
}

// GTK 3 makes a widget's minimum width at least what its content needs, whatever the size
// request says; for a wrapping text view that is its longest line that has no place to break.
struct NarrowTextView {
    GtkTextView parent;
};
struct NarrowTextViewClass {
    GtkTextViewClass parent;
};
G_DEFINE_TYPE(NarrowTextView, narrow_text_view, GTK_TYPE_TEXT_VIEW)

void narrow_text_view_init(NarrowTextView*) {}

void narrowPreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
    GTK_WIDGET_CLASS(narrow_text_view_parent_class)->get_preferred_width(widget, minimum, natural);
    GtkTextView* view = GTK_TEXT_VIEW(widget);
    *minimum = gtk_text_view_get_left_margin(view) + gtk_text_view_get_right_margin(view);
    *natural = *minimum;
}

void narrow_text_view_class_init(NarrowTextViewClass* type) {
    GTK_WIDGET_CLASS(type)->get_preferred_width = narrowPreferredWidth;
}

// A GTK 3 window is never smaller than its content's minimum size, and a fixed container's is
// the extent of its children; this one asks for none and still places them at their natural
// sizes, cut off at its edges when it is smaller.
struct ShrinkableFixed {
    GtkFixed parent;
};
struct ShrinkableFixedClass {
    GtkFixedClass parent;
};
G_DEFINE_TYPE(ShrinkableFixed, shrinkable_fixed, GTK_TYPE_FIXED)

void shrinkable_fixed_init(ShrinkableFixed*) {}

void noMinimumWidth(GtkWidget* widget, gint* minimum, gint* natural) {
    GTK_WIDGET_CLASS(shrinkable_fixed_parent_class)->get_preferred_width(widget, minimum, natural);
    *minimum = 0;
}

void noMinimumHeight(GtkWidget* widget, gint* minimum, gint* natural) {
    GTK_WIDGET_CLASS(shrinkable_fixed_parent_class)->get_preferred_height(widget, minimum, natural);
    *minimum = 0;
}

void shrinkable_fixed_class_init(ShrinkableFixedClass* type) {
    GTK_WIDGET_CLASS(type)->get_preferred_width = noMinimumWidth;
    GTK_WIDGET_CLASS(type)->get_preferred_height = noMinimumHeight;
}

} // namespace

// The window draws with cairo alone, but GDK would open the X server's GL anyway, soon after
// start-up, and that loads the GL driver: where there is no graphics card, Mesa's software
// renderer with LLVM, some 50 MB of memory. GDK reads GDK_GL while it parses the options,
// before it starts threads of its own; a user's GDK_GL stays as it is, and the commands the
// program runs do not get ours.
void initialize(int& argc, char**& argv) {
    const bool glChosen = g_getenv("GDK_GL") != nullptr;
    if (!glChosen) {
        g_setenv("GDK_GL", "disable", TRUE);
    }
    gtk_parse_args(&argc, &argv);
    if (!glChosen) {
        g_unsetenv("GDK_GL");
    }
    gtk_init(&argc, &argv);
}

void present(GtkWindow* window, const std::string& activationToken) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
        // A present without a time hands the display's token to the compositor with its focus
        // request (xdg-activation).
        if (!activationToken.empty()) {
            gdk_wayland_display_set_startup_notification_id(display, activationToken.c_str());
        }
        gtk_window_present_with_time(window, GDK_CURRENT_TIME);
        return;
    }
#endif
    if (!activationToken.empty()) {
        gtk_window_set_startup_id(window, activationToken.c_str());
    }
#ifdef GDK_WINDOWING_X11
    if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
        native && GDK_IS_X11_WINDOW(native)) {
        gtk_window_present_with_time(window, gdk_x11_get_server_time(native));
        return;
    }
#endif
    (void)display;
    gtk_window_present(window);
}

bool accessiblesReady(GtkWidget*) {
    return true;
}

void allowShrinking(GtkWindow*) {
    // A GTK 3 window's minimum size is its content's; the client area asks for none.
}

GtkWidget* newClientArea() {
    return GTK_WIDGET(g_object_new(shrinkable_fixed_get_type(), nullptr));
}

GtkTextView* newTextView() {
    return GTK_TEXT_VIEW(g_object_new(narrow_text_view_get_type(), nullptr));
}

void scrollNow(GtkTextView* view, GtkTextMark* end, std::optional<double> value) {
    if (value) {
        // GTK 3 draws only in the frames of its frame clock.
        gtk_adjustment_set_value(gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)), *value);
        return;
    }
    gtk_text_view_scroll_mark_onscreen(view, end);
    // GTK 3 lays out once per frame of its frame clock. A new layout of the view, done here,
    // measures the lines around the mark and scrolls; lines further up are measured later, and
    // the view then keeps its first line in place. The scroll to the mark itself counts those
    // lines as empty and stops short, so the end is set on the scroll range.
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (GTK_IS_WINDOW(window) && gtk_widget_get_visible(window)) {
        gtk_widget_queue_resize(GTK_WIDGET(view));
        gtk_container_check_resize(GTK_CONTAINER(window));
    }
    GtkAdjustment* scroll = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    gtk_adjustment_set_value(scroll, gtk_adjustment_get_upper(scroll) -
                                         gtk_adjustment_get_page_size(scroll));
}

void fitToDefinition(GtkWidget* widget) {
    styleAsControl(widget);
    if (GTK_IS_ENTRY(widget)) {
        // Otherwise an entry is at least 150 px wide, whatever its definition says.
        gtk_entry_set_width_chars(GTK_ENTRY(widget), 0);
    }
    if (GTK_IS_STATUSBAR(widget)) {
        // The status bar's margins are widget properties, not style: 10 px at its sides and 6 px
        // above and below it, 4 px around its text; it would stand inset and 31 px high.
        gtk_widget_set_margin_start(widget, 0);
        gtk_widget_set_margin_end(widget, 0);
        gtk_widget_set_margin_top(widget, 0);
        gtk_widget_set_margin_bottom(widget, 0);
        GtkWidget* text = gtk_statusbar_get_message_area(GTK_STATUSBAR(widget));
        gtk_widget_set_margin_top(text, 0);
        gtk_widget_set_margin_bottom(text, 0);
    }
}

void setMinimumHeight(GtkWidget* widget, int height) {
    // GTK 3 takes a size request as a minimum: what the content needs wins.
    gtk_widget_set_size_request(widget, -1, height);
}

void setFont(GtkWidget* widget, const Font& font) {
    const std::string css = "* { font-family: \"" + std::string(font.family) +
                            "\"; font-size: " + std::to_string(font.pixelHeight) + "px; }";
    std::vector<GtkWidget*> styled;
    gather(widget, &styled);
    for (GtkWidget* each : styled) {
        restyle(each, "tfd-font", css);
    }
}

void setBackground(GtkWidget* widget, Rgb color) {
    restyle(widget, "tfd-background",
            "* { background-color: " + cssColor(color) + "; background-image: none; }");
}

namespace {

// A check box's caption is a label inside it; a push button's stands on the button's own
// ground, which the theme draws.
void gatherLabels(GtkWidget* widget, gpointer found) {
    if (GTK_IS_LABEL(widget)) {
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    } else if (GTK_IS_CONTAINER(widget) &&
               (!GTK_IS_BUTTON(widget) || GTK_IS_CHECK_BUTTON(widget))) {
        gtk_container_forall(GTK_CONTAINER(widget), gatherLabels, found);
    }
}

} // namespace

// Only the labels' own nodes: a check box's tick takes the check box's colour, and stays the
// theme's on the theme's ground of the tick box.
void setLabelColor(GtkWidget* widget, Rgb color) {
    std::vector<GtkWidget*> labels;
    gatherLabels(widget, &labels);
    for (GtkWidget* label : labels) {
        restyle(label, "tfd-label-color", "label { color: " + cssColor(color) + "; }");
    }
}

void setTextBackground(GtkTextView* view, Rgb background) {
    restyle(GTK_WIDGET(view), "tfd-text-colors",
            "textview, text { background-color: " + cssColor(background) + "; }");
}

void setTextColors(GtkTextView* view, Rgb background, Rgb foreground) {
    restyle(GTK_WIDGET(view), "tfd-text-colors",
            "textview, text { background-color: " + cssColor(background) +
                "; color: " + cssColor(foreground) + "; }");
}

void keepScrollBarsBeside(GtkScrolledWindow* scrolled) {
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
}

GtkWidget* newColumn() {
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

void setFocusOrder(GtkWidget* container, const std::vector<GtkWidget*>& order) {
    auto kept = std::make_unique<std::vector<GtkWidget*>>(order);
    // The container owns the copy: it goes with the handler when the container is destroyed.
    g_signal_connect_data(
        container, "focus", G_CALLBACK(focusInOrder), kept.release(),
        +[](gpointer data, GClosure*) { delete static_cast<std::vector<GtkWidget*>*>(data); },
        GConnectFlags(0));
}

const char* captionOf(StandardButton button) {
    // GTK 3 has no stock buttons any more; its own dialogs take these captions from its
    // translations, and so do ours.
    switch (button) {
    case StandardButton::Ok:
        return g_dgettext("gtk30", "_OK");
    case StandardButton::Yes:
        return g_dgettext("gtk30", "_Yes");
    case StandardButton::No:
        return g_dgettext("gtk30", "_No");
    case StandardButton::Cancel:
        return g_dgettext("gtk30", "_Cancel");
    case StandardButton::Open:
        return g_dgettext("gtk30", "_Open");
    }
    return g_dgettext("gtk30", "_OK");
}

namespace {

// The first key that is more than a modifier decides, and this handler goes with it.
gboolean takeSelectionOnFirstReturn(GtkWidget* chooser, GdkEventKey* key, gpointer openButton) {
    if (key->is_modifier) {
        return FALSE;
    }
    g_signal_handlers_disconnect_by_func(
        chooser, reinterpret_cast<gpointer>(takeSelectionOnFirstReturn), openButton);
    const bool enter = key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter ||
                       key->keyval == GDK_KEY_ISO_Enter;
    if (!enter || (key->state & gtk_accelerator_get_default_mod_mask()) != 0) {
        return FALSE;
    }
    gtk_button_clicked(GTK_BUTTON(openButton));
    return TRUE;
}

} // namespace

// GTK 3 reopens a chooser with its list, whatever the last opening was answered in, and Return
// in the list opens the selected folder instead of taking it: a keyboard user who chose by
// typing a path would need to type it again. So a Return that comes first takes the selected
// folder, as the Open button does. Any other key goes where GTK sends it and ends this, with
// the focus left in the list: Ctrl+L and a typed path reach the chooser's location field.
void letReturnTakeSelection(GtkDialog* chooser, GtkWidget* openButton) {
    g_signal_connect(chooser, "key-press-event", G_CALLBACK(takeSelectionOnFirstReturn),
                     openButton);
}

void showMessageTypeIcon(GtkMessageDialog* dialog, GtkMessageType type) {
    const char* name = nullptr;
    switch (type) {
    case GTK_MESSAGE_INFO:
        name = "dialog-information";
        break;
    case GTK_MESSAGE_WARNING:
        name = "dialog-warning";
        break;
    case GTK_MESSAGE_QUESTION:
        name = "dialog-question";
        break;
    case GTK_MESSAGE_ERROR:
        name = "dialog-error";
        break;
    case GTK_MESSAGE_OTHER:
        return;
    }
    // GTK 3's message dialogs no longer show a picture of their own; it goes where GTK 2 puts
    // it, before the text in the row that holds the message.
    GtkWidget* row = gtk_widget_get_parent(gtk_message_dialog_get_message_area(dialog));
    GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_show(image);
}

} // namespace widgets::toolkit
