#include "widgets/status_bar.h"

#include "widgets/glib_handles.h"
#include "widgets/toolkit.h"

#include <gtk/gtk.h>

namespace widgets {

StatusBar::StatusBar(const ControlDefinition& definition)
    : Control(definition, gtk_statusbar_new()),
      context_(gtk_statusbar_get_context_id(GTK_STATUSBAR(widget()), "status line")) {
    // Along the whole bottom edge, however wide the window is made; as high as defined, or as
    // its text needs where the desktop's font resolution is higher.
    toolkit::setMinimumHeight(widget(), definition.height);
    gtk_statusbar_push(GTK_STATUSBAR(widget()), context_, "");
}

std::string StatusBar::panelText() const {
    const OwnedList children{gtk_container_get_children(
        GTK_CONTAINER(gtk_statusbar_get_message_area(GTK_STATUSBAR(widget()))))};
    std::string text;
    if (children && GTK_IS_LABEL(children->data)) {
        text = gtk_label_get_text(GTK_LABEL(children->data));
    }
    return text;
}

void StatusBar::setPanelText(std::string_view text) {
    gtk_statusbar_pop(GTK_STATUSBAR(widget()), context_);
    gtk_statusbar_push(GTK_STATUSBAR(widget()), context_, std::string(text).c_str());
}

} // namespace widgets
