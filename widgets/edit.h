#pragma once

#include "widgets/control.h"

#include <exception>
#include <string>

namespace widgets {

// A single-line text field. Its change event fires after every change the user makes and,
// synchronously and once, when the program assigns a different text; never for the same text.
class Edit : public Control {
  public:
    explicit Edit(const ControlDefinition& definition);

    std::string text() const;
    // Runs the change handler before returning when the text differs; a failure in that handler
    // leaves this call as it would leave a direct call.
    void setText(std::string_view text);
    void bind(Event event, Handler handler) override;

  private:
    void changed();

    Handler onChange_;
    int assigning_ = 0;
    std::exception_ptr assignmentFailure_;
};

// A check box. Its change event fires only when the user toggles it.
class CheckBox : public Control {
  public:
    explicit CheckBox(const ControlDefinition& definition);

    bool checked() const;
    void bind(Event event, Handler handler) override;
};

} // namespace widgets
