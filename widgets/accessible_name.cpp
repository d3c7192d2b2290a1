#include "widgets/accessible_name.h"

#include "widgets/toolkit.h"

#include <functional>
#include <gtk/gtk.h>
#include <list>

namespace widgets {

namespace {

// What is to be said of widgets whose accessible objects cannot be asked for yet. A widget
// that goes meanwhile sets its weak pointer to null, and what was to be said of it goes too.
struct Pending {
    GtkWidget* widget;
    GtkWidget* other; // the label of a field, or the widget itself
    std::function<void()> apply;
};

std::list<Pending>& pending() {
    static std::list<Pending> waiting;
    return waiting;
}

void forget(Pending& entry) {
    for (GtkWidget** widget : {&entry.widget, &entry.other}) {
        if (*widget) {
            g_object_remove_weak_pointer(G_OBJECT(*widget), reinterpret_cast<gpointer*>(widget));
        }
    }
}

void applyPending(GObject*, GParamSpec*, gpointer) {
    auto& waiting = pending();
    for (auto it = waiting.begin(); it != waiting.end();) {
        const bool gone = !it->widget || !it->other;
        if (!gone &&
            !(toolkit::accessiblesReady(it->widget) && toolkit::accessiblesReady(it->other))) {
            ++it;
            continue;
        }
        forget(*it);
        if (!gone) {
            it->apply();
        }
        it = waiting.erase(it);
    }
}

// Asking for a widget's accessible object before the accessibility module is there would leave
// it one that does nothing, for good (see toolkit::accessiblesReady): then it waits until the
// desktop's settings load the module.
void whenReady(GtkWidget* widget, GtkWidget* other, std::function<void()> apply) {
    if (toolkit::accessiblesReady(widget) && toolkit::accessiblesReady(other)) {
        apply();
        return;
    }
    static const gulong watch = g_signal_connect_after(
        gtk_settings_get_default(), "notify::gtk-modules", G_CALLBACK(applyPending), nullptr);
    (void)watch;
    Pending& entry = pending().emplace_back(Pending{widget, other, std::move(apply)});
    g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&entry.widget));
    g_object_add_weak_pointer(G_OBJECT(other), reinterpret_cast<gpointer*>(&entry.other));
}

} // namespace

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
    whenReady(widget, widget, [widget, text = std::string(name)] {
        atk_object_set_name(gtk_widget_get_accessible(widget), text.c_str());
    });
}

void labelField(GtkWidget* label, GtkWidget* field) {
    setAccessibleName(field, nameFromCaption(gtk_label_get_text(GTK_LABEL(label))));
    whenReady(field, label, [label, field] {
        AtkObject* labelObject = gtk_widget_get_accessible(label);
        AtkObject* fieldObject = gtk_widget_get_accessible(field);
        // Both ways: a screen reader reading the field asks who labels it, one reading the
        // label what it labels.
        atk_object_add_relationship(fieldObject, ATK_RELATION_LABELLED_BY, labelObject);
        atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, fieldObject);
    });
}

} // namespace widgets
