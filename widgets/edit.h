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
    // leaves this call as it would leave a direct call. fromCutText: the text was made from one
    // that was cut, so it counts as cut too, whether or not it fits.
    void setText(std::string_view text, bool fromCutText = false);
    void bind(Event event, Handler handler) override;

    // Whether the field holds what was left of a text it could not hold whole: an assignment,
    // typing or pasting that did not go in whole (GTK's fields hold at most 65,534 bytes and cut
    // the rest without a word). So it stays until the field is emptied or an assignment goes in
    // whole; editing what is left does not make it whole.
    bool textCut() const { return cut_; }

  private:
    void changed();
    void watchInserts();

    Handler onChange_;
    int assigning_ = 0;
    std::exception_ptr assignmentFailure_;
    bool cut_ = false;
    // The insert under way: where it goes and how many characters it brings.
    int insertAt_ = 0;
    long insertLength_ = 0;
};

// A check box. Its change event fires only when the user toggles it.
class CheckBox : public Control {
  public:
    explicit CheckBox(const ControlDefinition& definition);

    bool checked() const;
    void bind(Event event, Handler handler) override;
};

} // namespace widgets
