#pragma once

#include "widgets/definition.h"
#include "widgets/object.h"

#include <string_view>

typedef struct _GtkWidget GtkWidget;

namespace widgets {

// A control placed on a window. The native widget belongs to its GTK parent; the control only
// refers to it and dies with the window.
class Control : public Object {
  public:
    Control(const ControlDefinition& definition, GtkWidget* widget);

    // The outermost native widget: the one placed in the parent and taking the position.
    GtkWidget* widget() const { return widget_; }
    // Binds a handler to one of the control's events; a control that has no such event refuses.
    virtual void bind(Event event, Handler handler);
    // Sets the font of the control and of every widget inside it.
    void setFont(const Font& font);
    void setBackground(Rgb color);
    // The colour of the labels in the control (see toolkit::setLabelColor).
    void setLabelColor(Rgb color);

  protected:
    [[noreturn]] void refuse(Event event) const;
    // Hands every emission of the widget's signal (one whose handlers take just the emitter) to
    // the handler, through the application's dispatch.
    void dispatchOn(const char* signal, Handler handler);

  private:
    GtkWidget* widget_;
    Handler handler_; // a control raises at most one kind of event
};

// A control with a single click event: push buttons of both kinds.
class Button : public Control {
  public:
    explicit Button(const ControlDefinition& definition);
    void bind(Event event, Handler handler) override;
};

class Label : public Control {
  public:
    explicit Label(const ControlDefinition& definition);
};

// A container with a background of its own; its children stand at fixed positions.
class Panel : public Control {
  public:
    explicit Panel(const ControlDefinition& definition);
    // Places a child at a position relative to the panel's client area.
    void put(Control& child, int left, int top);
    GtkWidget* container() const { return fixed_; }

  private:
    GtkWidget* fixed_;
};

} // namespace widgets
