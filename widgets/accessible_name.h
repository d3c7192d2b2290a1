#pragma once

// What a screen reader says for a control: its accessible name, and which label names it. The
// same ATK calls on both toolkits; without an accessibility bridge they only cost a small object.

#include <string>
#include <string_view>

typedef struct _GtkWidget GtkWidget;

namespace widgets {

// The name a field takes from the caption of its label: without the colon that ends it and the
// blanks around it ("Anzahl Verbindungen:" names "Anzahl Verbindungen").
std::string nameFromCaption(std::string_view caption);

void setAccessibleName(GtkWidget* widget, std::string_view name);
// Names the field after the label's caption and relates the two both ways: the field is
// labelled by the label, the label is the label for the field. The look stays as it is.
void labelField(GtkWidget* label, GtkWidget* field);

} // namespace widgets
