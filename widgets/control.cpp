#include "widgets/control.h"

#include "widgets/application.h"
#include "widgets/toolkit.h"

#include <gtk/gtk.h>
#include <stdexcept>
#include <string>

namespace widgets {

namespace {

GtkWidget* newButton(const ControlDefinition& definition) {
    return gtk_button_new_with_label(std::string(definition.text).c_str());
}

} // namespace

Control::Control(const ControlDefinition& definition, GtkWidget* widget)
    : Object(std::string(definition.name)), widget_(widget) {
    if (!definition.hint.empty()) {
        gtk_widget_set_tooltip_text(widget_, std::string(definition.hint).c_str());
    }
    if (definition.width > 0 && definition.height > 0 && definition.kind != Kind::Label) {
        gtk_widget_set_size_request(widget_, definition.width, definition.height);
    }
    toolkit::fitToDefinition(widget_);
}

void Control::bind(Event event, Handler) {
    refuse(event);
}

void Control::refuse(Event event) const {
    throw std::logic_error("control " + name() + " has no " +
                           (event == Event::Click ? "click" : "change") + " event");
}

void Control::dispatchOn(const char* signal, Handler handler) {
    handler_ = std::move(handler);
    g_signal_connect_swapped(
        widget_, signal,
        G_CALLBACK(+[](Control* self) { Application::dispatch(self->handler_, *self); }), this);
}

void Control::setFont(const Font& font) {
    toolkit::setFont(widget_, font);
}

void Control::setBackground(Rgb color) {
    toolkit::setBackground(widget_, color);
}

void Control::setLabelColor(Rgb color) {
    toolkit::setLabelColor(widget_, color);
}

Button::Button(const ControlDefinition& definition) : Control(definition, newButton(definition)) {}

void Button::bind(Event event, Handler handler) {
    if (event != Event::Click) {
        refuse(event);
    }
    dispatchOn("clicked", std::move(handler));
}

Label::Label(const ControlDefinition& definition)
    : Control(definition, gtk_label_new(std::string(definition.text).c_str())) {}

Panel::Panel(const ControlDefinition& definition)
    : Control(definition, gtk_event_box_new()), fixed_(gtk_fixed_new()) {
    gtk_container_add(GTK_CONTAINER(widget()), fixed_);
}

void Panel::put(Control& child, int left, int top) {
    gtk_fixed_put(GTK_FIXED(fixed_), child.widget(), left, top);
}

} // namespace widgets
