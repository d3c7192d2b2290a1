// The GTK 2 side of the toolkit differences: styles set on the widgets, stock buttons.

#include "widgets/glib_handles.h"
#include "widgets/toolkit.h"

#include <algorithm>
#include <gdk/gdkx.h>
#include <string>

namespace widgets::toolkit {

namespace {

GdkColor toGdk(Rgb c) {
    GdkColor color{};
    color.red = static_cast<guint16>(c.red * 257);
    color.green = static_cast<guint16>(c.green * 257);
    color.blue = static_cast<guint16>(c.blue * 257);
    return color;
}

void applyFont(GtkWidget* widget, gpointer font) {
    gtk_widget_modify_font(widget, static_cast<PangoFontDescription*>(font));
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), applyFont, font);
    }
}

} // namespace

bool accessiblesReady(GtkWidget* widget) {
    return !ATK_IS_NO_OP_OBJECT_FACTORY(
        atk_registry_get_factory(atk_get_default_registry(), G_OBJECT_TYPE(widget)));
}

void fitToDefinition(GtkWidget*) {
    // GTK 2's themes ask no more than the definition's sizes.
}

// A size request of GTK 2 is the size, whatever the content asks for; the content's own
// request is raised to the height instead.
void setMinimumHeight(GtkWidget* widget, int height) {
    gtk_widget_set_size_request(widget, -1, -1);
    g_signal_connect_after(widget, "size-request",
                           G_CALLBACK(+[](GtkWidget*, GtkRequisition* requisition, gpointer least) {
                               requisition->height =
                                   std::max(requisition->height, GPOINTER_TO_INT(least));
                           }),
                           GINT_TO_POINTER(height));
}

void setFont(GtkWidget* widget, const Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, std::string(font.family).c_str());
    pango_font_description_set_absolute_size(description, font.pixelHeight * PANGO_SCALE);
    applyFont(widget, description);
    pango_font_description_free(description);
}

void setBackground(GtkWidget* widget, Rgb color) {
    GdkColor gdk = toGdk(color);
    gtk_widget_modify_bg(widget, GTK_STATE_NORMAL, &gdk);
}

namespace {

// A check box's caption is a label inside it; a push button's stands on the button's own
// ground, which the theme draws. So does a check box's under the pointer (the prelight state):
// there the theme's colour stays. Pressed, the check box draws no ground of its own.
void colorLabels(GtkWidget* widget, gpointer color) {
    if (GTK_IS_LABEL(widget)) {
        for (const GtkStateType state : {GTK_STATE_NORMAL, GTK_STATE_ACTIVE}) {
            gtk_widget_modify_fg(widget, state, static_cast<GdkColor*>(color));
        }
    } else if (GTK_IS_CONTAINER(widget) &&
               (!GTK_IS_BUTTON(widget) || GTK_IS_CHECK_BUTTON(widget))) {
        gtk_container_forall(GTK_CONTAINER(widget), colorLabels, color);
    }
}

} // namespace

void setLabelColor(GtkWidget* widget, Rgb color) {
    GdkColor gdk = toGdk(color);
    colorLabels(widget, &gdk);
}

void setTextBackground(GtkTextView* view, Rgb background) {
    GdkColor base = toGdk(background);
    gtk_widget_modify_base(GTK_WIDGET(view), GTK_STATE_NORMAL, &base);
}

void setTextColors(GtkTextView* view, Rgb background, Rgb foreground) {
    GdkColor base = toGdk(background);
    GdkColor text = toGdk(foreground);
    gtk_widget_modify_base(GTK_WIDGET(view), GTK_STATE_NORMAL, &base);
    gtk_widget_modify_text(GTK_WIDGET(view), GTK_STATE_NORMAL, &text);
}

void initialize(int& argc, char**& argv) {
    gtk_init(&argc, &argv);
}

GtkTextView* newTextView() {
    // With a width from set_size_request, GTK 2 gives the text view no more than that.
    return GTK_TEXT_VIEW(gtk_text_view_new());
}

namespace {

GtkAdjustment* verticalScrollOf(GtkTextView* view) {
    GtkWidget* scrolled = gtk_widget_get_parent(GTK_WIDGET(view));
    return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
}

// GTK 2's text view draws what a scroll uncovers within the scroll itself, laying out every
// line it draws, and the window's redraw at the end of the frame lays out and draws those lines
// again. For lines that wrap by character, each a few milliseconds to lay out, that doubled the
// cost of following pouring output. While this stands, the window's drawing waits, and what
// the scroll uncovered is drawn once, with the rest of the frame.
class DrawingHeld {
  public:
    explicit DrawingHeld(GtkTextView* view)
        : window_(gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT)) {
        if (window_) {
            gdk_window_freeze_updates(window_);
        }
    }
    ~DrawingHeld() {
        if (window_) {
            gdk_window_thaw_updates(window_);
        }
    }
    DrawingHeld(const DrawingHeld&) = delete;
    DrawingHeld& operator=(const DrawingHeld&) = delete;

  private:
    GdkWindow* window_; // none before the view is realized
};

} // namespace

// A scroll to a mark waits until the view has laid out the lines there, and a scroll of the
// user's that came first would be undone by it. A scroll to where the end is now happens at
// once; lines laid out later move the end, and the view goes after it (see
// Memo::keepFollowing). What the scroll uncovers is drawn with the frame, not within the scroll:
// with the scroll drawing two lines that wrap by character, a frame had room for one piece of
// output.
void scrollNow(GtkTextView* view, GtkTextMark* end, std::optional<double> value) {
    const DrawingHeld held(view);
    if (value) {
        gtk_adjustment_set_value(verticalScrollOf(view), *value);
        return;
    }
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_mark(gtk_text_view_get_buffer(view), &iter, end);
    gtk_text_view_scroll_to_iter(view, &iter, 0, FALSE, 0, 0);
}

void keepScrollBarsBeside(GtkScrolledWindow*) {
    // GTK 2's scroll bars always stand beside the content.
}

void present(GtkWindow* window, const std::string& activationToken) {
    if (!activationToken.empty()) {
        gtk_window_set_startup_id(window, activationToken.c_str());
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    gtk_window_present_with_time(window,
                                 native ? gdk_x11_get_server_time(native) : GDK_CURRENT_TIME);
}

void allowShrinking(GtkWindow* window) {
    // GTK 2 would otherwise set the controls' extent as the window's minimum size.
    g_object_set(window, "allow-shrink", TRUE, nullptr);
}

GtkWidget* newClientArea() {
    return gtk_fixed_new(); // the window's allow-shrink overrides its size request
}

GtkWidget* newColumn() {
    return gtk_vbox_new(FALSE, 0);
}

void setFocusOrder(GtkWidget* container, const std::vector<GtkWidget*>& order) {
    OwnedList chain;
    for (GtkWidget* widget : order) {
        chain.reset(g_list_append(chain.release(), widget));
    }
    gtk_container_set_focus_chain(GTK_CONTAINER(container), chain.get());
}

const char* captionOf(StandardButton button) {
    switch (button) {
    case StandardButton::Ok:
        return GTK_STOCK_OK;
    case StandardButton::Yes:
        return GTK_STOCK_YES;
    case StandardButton::No:
        return GTK_STOCK_NO;
    case StandardButton::Cancel:
        return GTK_STOCK_CANCEL;
    case StandardButton::Open:
        return GTK_STOCK_OPEN;
    }
    return GTK_STOCK_OK;
}

void letReturnTakeSelection(GtkDialog*, GtkWidget*) {
    // GTK 2 reopens a chooser last answered in its location field with that field, which holds
    // the selected folder's name; in its list, Return opens the selected folder, as in GTK 3.
}

void showMessageTypeIcon(GtkMessageDialog*, GtkMessageType) {
    // A GTK 2 message dialog shows its type's picture by itself.
}

} // namespace widgets::toolkit
