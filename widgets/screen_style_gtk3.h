#pragma once

// The style rules that all of the program's controls share, in one style sheet for each screen;
// GTK 3 only, for toolkit_gtk3.cpp. Each rule selects a style class that only our controls
// carry, so nothing of it reaches other windows (the dialogs, the folder chooser).

#include <gtk/gtk.h>

namespace widgets::toolkit {

// Marks the widget as one of the window's controls: it takes the sizes its definition gives,
// where the theme would ask for more, and under GTK's own Adwaita a ticked box's tick is drawn
// without an SVG picture.
void styleAsControl(GtkWidget* widget);

} // namespace widgets::toolkit
