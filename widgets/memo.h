#pragma once

#include "widgets/control.h"

#include <string>

typedef struct _GtkTextView GtkTextView;

namespace widgets {

// A read-only, word-wrapped multi-line text area with a vertical scroll bar. The user can
// select, copy and move the caret; only the program changes the text. Every text given to it
// must be valid UTF-8.
class Memo : public Control {
  public:
    explicit Memo(const ControlDefinition& definition);

    std::string text() const;
    void setText(std::string_view text); // also puts the caret at the start
    void setColors(Rgb background, Rgb foreground);
    // Inserts at the caret, replacing a selection; the caret ends up behind the new text.
    void insertAtCaret(std::string_view text);
    // Puts the text on a line of its own at the end, followed by a line break.
    void appendLine(std::string_view text);
    GtkTextView* view() const { return view_; }

  private:
    GtkTextView* view_;
};

} // namespace widgets
