#include "widgets/form.h"

#include "widgets/accessible_name.h"
#include "widgets/application.h"
#include "widgets/control.h"
#include "widgets/edit.h"
#include "widgets/memo.h"
#include "widgets/notification.h"
#include "widgets/picture.h"
#include "widgets/select_directory_dialog.h"
#include "widgets/status_bar.h"
#include "widgets/toolkit.h"

#include <gtk/gtk.h>
#include <string>
#include <utility>

namespace widgets {

namespace {

std::unique_ptr<Object> makeControl(const ControlDefinition& definition) {
    switch (definition.kind) {
    case Kind::Panel:
        return std::make_unique<Panel>(definition);
    case Kind::Label:
        return std::make_unique<Label>(definition);
    case Kind::Edit:
        return std::make_unique<Edit>(definition);
    case Kind::CheckBox:
        return std::make_unique<CheckBox>(definition);
    case Kind::Button:
    case Kind::BitBtn:
        return std::make_unique<Button>(definition);
    case Kind::Memo:
        return std::make_unique<Memo>(definition);
    case Kind::StatusBar:
        return std::make_unique<StatusBar>(definition);
    case Kind::SelectDirectoryDialog:
        return std::make_unique<SelectDirectoryDialog>(definition);
    }
    throw std::logic_error("unknown kind of control " + std::string(definition.name));
}

} // namespace

Form::Form(const FormDefinition& definition)
    : Object(std::string(definition.name)), definition_(definition),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), client_(toolkit::newClientArea()) {
    gtk_window_set_title(GTK_WINDOW(window_), std::string(definition.caption).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), definition.clientWidth,
                                definition.clientHeight);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    // An ordinary resizable window, which the user may also make smaller than its controls
    // (they are then cut off at its edges).
    toolkit::allowShrinking(GTK_WINDOW(window_));
    if (definition.icon) {
        gtk_window_set_icon(GTK_WINDOW(window_), imageOf(*definition.icon));
    }
    // Closing is always allowed and never hides the window: it only asks the application to end.
    g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                         Application::requestEndOfCurrent();
                         return gboolean{TRUE};
                     }),
                     nullptr);
    build();
}

Form::~Form() {
    destroyWindow();
}

void Form::build() {
    GtkWidget* column = toolkit::newColumn();
    gtk_container_add(GTK_CONTAINER(window_), column);
    gtk_box_pack_start(GTK_BOX(column), client_, TRUE, TRUE, 0);
    const std::vector<ControlDefinition>& definitions = definition_.controls;
    // An entry measures its font as it is made (GTK picks the character that would hide its
    // text), and the first text measured waits until the system's fonts have been read (see
    // Application::initialize). Most other controls measure nothing yet, so they are made first,
    // while that reading runs; all are placed in the definition's order.
    std::vector<std::unique_ptr<Object>> made(definitions.size());
    for (const bool entries : {false, true}) {
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            if ((definitions[i].kind == Kind::Edit) == entries) {
                made[i] = makeControl(definitions[i]);
            }
        }
    }
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const ControlDefinition& definition = definitions[i];
        std::unique_ptr<Object>& object = made[i];
        if (auto* control = dynamic_cast<Control*>(object.get())) {
            if (definition.kind == Kind::StatusBar) {
                gtk_box_pack_end(GTK_BOX(column), control->widget(), FALSE, FALSE, 0);
            } else if (definition.parent.empty()) {
                gtk_fixed_put(GTK_FIXED(client_), control->widget(), definition.left,
                              definition.top);
            } else {
                find<Panel>(definition.parent).put(*control, definition.left, definition.top);
            }
        }
        controls_.push_back(std::move(object));
    }
    // Fonts and colours reach the children only once they exist.
    for (const ControlDefinition& definition : definition_.controls) {
        if (definition.kind == Kind::Memo) {
            continue; // the memo's colours are its text's, set by the memo itself
        }
        if (definition.font) {
            find<Control>(definition.name).setFont(*definition.font);
        }
        if (definition.color) {
            find<Control>(definition.name).setBackground(*definition.color);
        }
        if (definition.textColor) {
            find<Control>(definition.name).setLabelColor(*definition.textColor);
        }
    }
    for (const ControlDefinition& definition : definition_.controls) {
        if (!definition.labelFor.empty()) {
            labelField(find<Label>(definition.name).widget(),
                       find<Control>(definition.labelFor).widget());
        }
    }
    auto chainOf = [this](std::string_view parent) {
        std::vector<GtkWidget*> chain;
        for (const ControlDefinition* definition : tabOrderOf(definition_, parent)) {
            chain.push_back(find<Control>(definition->name).widget());
        }
        return chain;
    };
    toolkit::setFocusOrder(client_, chainOf(""));
    for (const ControlDefinition& definition : definition_.controls) {
        if (definition.kind == Kind::Panel) {
            toolkit::setFocusOrder(find<Panel>(definition.name).container(),
                                   chainOf(definition.name));
        }
    }
}

Handler Form::requireMethod(std::string_view name, std::string_view boundTo) {
    Handler handler = method(name);
    if (!handler) {
        throw std::logic_error("window " + this->name() + " has no method " + std::string(name) +
                               " for " + std::string(boundTo));
    }
    return handler;
}

void Form::create() {
    Handler onCreate;
    if (!definition_.onCreate.empty()) {
        onCreate = requireMethod(definition_.onCreate, "its creation");
    }
    for (const ControlDefinition& definition : definition_.controls) {
        for (const EventBinding& binding : definition.events) {
            Handler handler = requireMethod(binding.method, definition.name);
            find<Control>(definition.name).bind(binding.event, std::move(handler));
        }
    }
    Application::dispatch(onCreate, *this);
    // The window itself is realized as it is shown: realized before, GTK 3 sizes it twice, and
    // lays out the memo's text at both sizes.
    gtk_widget_show_all(gtk_bin_get_child(GTK_BIN(window_)));
}

void Form::show() {
    gtk_widget_show(window_);
}

namespace {

// The task bar marks an urgent window until the user comes to it.
void endUrgencyOnActivation(GtkWindow* window, GParamSpec*, gpointer) {
    if (gtk_window_is_active(window)) {
        gtk_window_set_urgency_hint(window, FALSE);
        g_signal_handlers_disconnect_by_func(window, gpointer(&endUrgencyOnActivation), nullptr);
    }
}

} // namespace

void Form::announce(std::string_view body, Outcome outcome) {
    if (!window_ || gtk_window_is_active(GTK_WINDOW(window_))) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(window_);
    if (!gtk_window_get_urgency_hint(window)) {
        gtk_window_set_urgency_hint(window, TRUE);
        g_signal_connect(window, "notify::is-active", G_CALLBACK(endUrgencyOnActivation), nullptr);
    }
    // The program is known to the desktop by its title: its desktop file and icon bear it.
    const std::string& title = Application::current().title();
    Application::current().notifier().send(
        {.application = title,
         .desktopEntry = title,
         .icon = title,
         .category = outcome == Outcome::Succeeded ? "transfer.complete" : "transfer.error",
         .summary = title,
         .body = body},
        [weak = std::weak_ptr<Form*>(self_)](const std::string& activationToken) {
            if (const std::shared_ptr<Form*> form = weak.lock()) {
                (*form)->present(activationToken);
            }
        });
}

void Form::present(const std::string& activationToken) {
    if (window_) {
        toolkit::present(GTK_WINDOW(window_), activationToken);
    }
}

void Form::destroyWindow() {
    if (window_) {
        gtk_widget_destroy(std::exchange(window_, nullptr));
    }
}

} // namespace widgets
