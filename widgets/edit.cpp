#include "widgets/edit.h"

#include "widgets/application.h"

#include <gtk/gtk.h>
#include <utility>

namespace widgets {

Edit::Edit(const ControlDefinition& definition) : Control(definition, gtk_entry_new()) {
    // Before any handler is connected, so the initial text raises nothing.
    gtk_entry_set_text(GTK_ENTRY(widget()), std::string(definition.text).c_str());
    watchInserts();
}

// Every insert, the program's assignments included, goes through "insert-text": GTK's own
// handler inserts what fits and moves the position past it, so the position after the insert
// tells how much went in.
void Edit::watchInserts() {
    g_signal_connect(
        widget(), "insert-text",
        G_CALLBACK(+[](GtkEditable*, const gchar* text, gint length, gint* position, Edit* self) {
            self->insertAt_ = *position;
            self->insertLength_ = g_utf8_strlen(text, length);
        }),
        this);
    g_signal_connect_after(
        widget(), "insert-text",
        G_CALLBACK(+[](GtkEditable*, const gchar*, gint, gint* position, Edit* self) {
            if (*position - self->insertAt_ < self->insertLength_) {
                self->cut_ = true;
            }
        }),
        this);
    // An empty field holds nothing that was cut.
    g_signal_connect_after(widget(), "delete-text",
                           G_CALLBACK(+[](GtkEntry* entry, gint, gint, Edit* self) {
                               if (gtk_entry_get_text_length(entry) == 0) {
                                   self->cut_ = false;
                               }
                           }),
                           this);
}

std::string Edit::text() const {
    return gtk_entry_get_text(GTK_ENTRY(widget()));
}

void Edit::setText(std::string_view text, bool fromCutText) {
    std::string value(text);
    if (value == this->text()) {
        cut_ = fromCutText; // the field holds this very text, whole
        return;
    }
    ++assigning_;
    gtk_entry_set_text(GTK_ENTRY(widget()), value.c_str());
    --assigning_;
    cut_ = cut_ || fromCutText;
    if (auto failure = std::exchange(assignmentFailure_, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void Edit::bind(Event event, Handler handler) {
    if (event != Event::Change) {
        refuse(event);
    }
    onChange_ = std::move(handler);
    g_signal_connect_swapped(widget(), "changed", G_CALLBACK(+[](Edit* self) { self->changed(); }),
                             this);
}

void Edit::changed() {
    if (assigning_ == 0) {
        Application::dispatch(onChange_, *this);
        return;
    }
    // A program assignment: the failure belongs to the handler that assigned, so carry it
    // across GTK's C frames and rethrow it in setText.
    try {
        onChange_(*this);
    } catch (...) {
        assignmentFailure_ = std::current_exception();
    }
}

CheckBox::CheckBox(const ControlDefinition& definition)
    : Control(definition, gtk_check_button_new_with_label(std::string(definition.text).c_str())) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget()), definition.checked);
}

bool CheckBox::checked() const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget())) != FALSE;
}

void CheckBox::bind(Event event, Handler handler) {
    if (event != Event::Change) {
        refuse(event);
    }
    dispatchOn("toggled", std::move(handler));
}

} // namespace widgets
