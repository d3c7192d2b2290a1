#pragma once

#include "widgets/control.h"

#include <string>

namespace widgets {

// The status bar at the foot of a window, showing one panel of text.
class StatusBar : public Control {
  public:
    explicit StatusBar(const ControlDefinition& definition);

    // What the panel shows.
    std::string panelText() const;
    void setPanelText(std::string_view text);

  private:
    unsigned context_;
};

} // namespace widgets
