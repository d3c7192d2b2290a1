#include "widgets/memo.h"

#include "widgets/native.h"

#include <gtk/gtk.h>

namespace widgets {

namespace {

GtkWidget* newScrolledWindow() {
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    return scrolled;
}

GtkTextBuffer* bufferOf(GtkTextView* view) {
    return gtk_text_view_get_buffer(view);
}

gint length(std::string_view text) {
    return static_cast<gint>(text.size());
}

} // namespace

Memo::Memo(const ControlDefinition& definition)
    : Control(definition, newScrolledWindow()), view_(GTK_TEXT_VIEW(gtk_text_view_new())) {
    gtk_text_view_set_editable(view_, FALSE);
    gtk_text_view_set_wrap_mode(view_, GTK_WRAP_WORD);
    gtk_container_add(GTK_CONTAINER(widget()), GTK_WIDGET(view_));
    if (definition.color) {
        GdkColor base = toGdk(*definition.color);
        gtk_widget_modify_base(GTK_WIDGET(view_), GTK_STATE_NORMAL, &base);
    }
    setText(definition.text);
}

std::string Memo::text() const {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(bufferOf(view_), &start, &end);
    gchar* text = gtk_text_buffer_get_text(bufferOf(view_), &start, &end, TRUE);
    std::string result(text);
    g_free(text);
    return result;
}

void Memo::setText(std::string_view text) {
    gtk_text_buffer_set_text(bufferOf(view_), text.data(), length(text));
}

void Memo::setColors(Rgb background, Rgb foreground) {
    GdkColor base = toGdk(background);
    GdkColor text = toGdk(foreground);
    gtk_widget_modify_base(GTK_WIDGET(view_), GTK_STATE_NORMAL, &base);
    gtk_widget_modify_text(GTK_WIDGET(view_), GTK_STATE_NORMAL, &text);
}

void Memo::insertAtCaret(std::string_view text) {
    GtkTextBuffer* buffer = bufferOf(view_);
    // Not interactive: the program writes into the read-only area.
    gtk_text_buffer_delete_selection(buffer, FALSE, TRUE);
    gtk_text_buffer_insert_at_cursor(buffer, text.data(), length(text));
    gtk_text_view_scroll_mark_onscreen(view_, gtk_text_buffer_get_insert(buffer));
}

void Memo::appendLine(std::string_view text) {
    GtkTextBuffer* buffer = bufferOf(view_);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    const bool endsInLineBreak =
        !gtk_text_iter_backward_char(&end) || gtk_text_iter_get_char(&end) == '\n';
    gtk_text_buffer_get_end_iter(buffer, &end);
    // Each insert moves the iterator behind what it inserted.
    if (!endsInLineBreak) {
        gtk_text_buffer_insert(buffer, &end, "\n", 1);
    }
    gtk_text_buffer_insert(buffer, &end, text.data(), length(text));
    gtk_text_buffer_insert(buffer, &end, "\n", 1);
}

} // namespace widgets
