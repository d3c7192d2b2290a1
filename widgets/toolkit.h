#pragma once

// What GTK 2 and GTK 3 do differently, behind one set of calls; only for the layer's own
// sources. Each toolkit has its implementation: toolkit_gtk2.cpp, toolkit_gtk3.cpp.

#include "widgets/definition.h"

#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <vector>

namespace widgets::toolkit {

// Opens the display and takes GTK's own command-line options out of argv.
void initialize(int& argc, char**& argv);

// Lets a control take the size its definition gives even where the theme asks for more.
void fitToDefinition(GtkWidget* widget);
// At least this high, and higher where its content needs more (a larger font, a higher font
// resolution), so that nothing in it is cut off; its width is left to its container.
void setMinimumHeight(GtkWidget* widget, int height);
// The font of the widget and of every widget inside it.
void setFont(GtkWidget* widget, const Font& font);
// The background a container shows behind its children.
void setBackground(GtkWidget* widget, Rgb color);
// The colour of every label inside the widget, check boxes' captions included, where they stand
// on the widget's ground; a push button's caption, and GTK 2's check box under the pointer, stand
// on a ground the theme draws and keep the theme's colour.
void setLabelColor(GtkWidget* widget, Rgb color);
// The colours of a text view's text: the background behind it, and the characters.
void setTextBackground(GtkTextView* view, Rgb background);
void setTextColors(GtkTextView* view, Rgb background, Rgb foreground);
// A text view that asks no more width than its margins, however long an unbroken line is: the
// area keeps its definition's width, and such a line is cut off at its edge.
GtkTextView* newTextView();
// Scrolls the view at once, not when events are next handled (a scroll of the user's handled
// before then would be undone by it): to the value of its vertical scroll range, or without one
// to the mark at the end of its text. What the scroll uncovers is drawn with the window's next
// redraw, not within the scroll.
void scrollNow(GtkTextView* view, GtkTextMark* end, std::optional<double> value = {});
// A scrolled window whose scroll bars stand beside the content, not over it.
void keepScrollBarsBeside(GtkScrolledWindow* scrolled);

// Brings the window to the front and gives it the focus, where the desktop allows it: with the
// activation token (or startup id) that the desktop handed over, if any, and on X with the
// server's time, which a window manager's focus stealing prevention weighs.
void present(GtkWindow* window, const std::string& activationToken);

// The widget's accessible object may be asked for: GTK 2 makes it once, at the first request,
// from the accessibility module that is loaded then, and without one makes an object that does
// nothing and keeps it; GTK 3 has its accessible objects built in.
bool accessiblesReady(GtkWidget* widget);

// Lets the user make the window smaller than the extent of its controls.
void allowShrinking(GtkWindow* window);
// The area that holds a window's controls at their places; it asks for no minimum size, so
// that the window can be made smaller than its controls.
GtkWidget* newClientArea();
// A box that stacks its children from top to bottom.
GtkWidget* newColumn();
// Tab moves through these children of the container in this order and reaches no other child.
void setFocusOrder(GtkWidget* container, const std::vector<GtkWidget*>& order);

// The toolkit's standard buttons, captioned in the desktop's language.
enum class StandardButton { Ok, Yes, No, Cancel, Open };
const char* captionOf(StandardButton button);
// Lets Return take the folder that a folder chooser opens with selected, as it does when the
// chooser opens with its location field, the way GTK 2 reopens a chooser last answered there.
void letReturnTakeSelection(GtkDialog* chooser, GtkWidget* openButton);
// Makes a message dialog show the picture of its message type beside the text.
void showMessageTypeIcon(GtkMessageDialog* dialog, GtkMessageType type);

} // namespace widgets::toolkit
