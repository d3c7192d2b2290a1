#pragma once

#include "widgets/definition.h"
#include "widgets/object.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace widgets {

// How the event that a notification tells of went, for the desktop to sort it by.
enum class Outcome { Succeeded, Failed };

// A top-level window built from its definition. It owns its controls; they live as long as it.
class Form : public Object {
  public:
    explicit Form(const FormDefinition& definition);
    ~Form() override;

    // The control of that name and kind; a wrong name is a programming error.
    template <class T> T& find(std::string_view name) const {
        for (const auto& control : controls_) {
            if (control->name() == name) {
                if (auto* found = dynamic_cast<T*>(control.get())) {
                    return *found;
                }
            }
        }
        throw std::logic_error("window " + this->name() + " has no control " + std::string(name) +
                               " of that kind");
    }
    GtkWidget* window() const { return window_; }
    // When the window is not active: sets its urgency hint until it becomes active and sends
    // one desktop notification with the application's title as summary and `body` as its text;
    // never blocks. Does nothing while the window is active. Clicking the notification brings
    // the window to the front with the focus, as far as the desktop lets it.
    void announce(std::string_view body, Outcome outcome);

  protected:
    // The window's method published under `name`, or an empty handler when it has none.
    virtual Handler method(std::string_view name) = 0;

  private:
    friend class Application;
    // Binds every event to its method, runs the creation method, then creates the native
    // windows, still hidden. An event bound to an unknown method throws std::logic_error.
    void create();
    void show();
    // The immediate end: the native window goes at once, the objects are left to the exit.
    void destroyWindow();
    Handler requireMethod(std::string_view name, std::string_view boundTo);
    void build();
    void present(const std::string& activationToken);

    const FormDefinition& definition_;
    std::vector<std::unique_ptr<Object>> controls_;
    GtkWidget* window_;
    GtkWidget* client_; // holds the controls placed on the window itself
    // Held weakly by what may call back after the window has gone: a click on a notification.
    std::shared_ptr<Form*> self_ = std::make_shared<Form*>(this);
};

// A name → member function table, for Form::method.
template <class T> struct Method {
    std::string_view name;
    void (T::*function)(Object& sender);
};

template <class T>
Handler methodFrom(T& self, std::span<const Method<T>> table, std::string_view name) {
    for (const Method<T>& entry : table) {
        if (entry.name == name) {
            return [&self, function = entry.function](Object& sender) { (self.*function)(sender); };
        }
    }
    return {};
}

} // namespace widgets
