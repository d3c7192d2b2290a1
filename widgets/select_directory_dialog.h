#pragma once

#include "widgets/control.h"

#include <string>

namespace widgets {

// A folder chooser owned by a window. It remembers the folder last selected in it, whether or
// not that opening was confirmed, and starts the next opening there.
class SelectDirectoryDialog : public Object {
  public:
    explicit SelectDirectoryDialog(const ControlDefinition& definition);

    // Runs the chooser modally; true when the user confirmed a folder.
    bool execute();
    // After a confirmed run: the absolute path with symbolic links resolved, no trailing "/"
    // (the root folder is "/"), as text: a name that is not valid UTF-8 is given as the desktop
    // shows it, with U+FFFD in place of the bytes it cannot read. Such a text names no folder,
    // rather than another one.
    const std::string& fileName() const { return fileName_; }

  private:
    std::string initialDir_;
    std::string lastSelected_;
    std::string fileName_;
};

} // namespace widgets
