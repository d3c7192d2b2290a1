#include "widgets/accessible_name.h"

#include <gtk/gtk.h>

namespace widgets {

std::string nameFromCaption(std::string_view caption) {
    constexpr std::string_view blanks = " \t";
    const auto first = caption.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    caption = caption.substr(first, caption.find_last_not_of(blanks) - first + 1);
    if (caption.ends_with(':')) {
        caption.remove_suffix(1);
        caption = caption.substr(0, caption.find_last_not_of(blanks) + 1);
    }
    return std::string(caption);
}

void setAccessibleName(GtkWidget* widget, std::string_view name) {
    atk_object_set_name(gtk_widget_get_accessible(widget), std::string(name).c_str());
}

void labelField(GtkWidget* label, GtkWidget* field) {
    setAccessibleName(field, nameFromCaption(gtk_label_get_text(GTK_LABEL(label))));
    AtkObject* labelObject = gtk_widget_get_accessible(label);
    AtkObject* fieldObject = gtk_widget_get_accessible(field);
    // Both ways: a screen reader reading the field asks who labels it, one reading the label
    // what it labels.
    atk_object_add_relationship(fieldObject, ATK_RELATION_LABELLED_BY, labelObject);
    atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, fieldObject);
}

} // namespace widgets
