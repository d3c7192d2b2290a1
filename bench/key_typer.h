#pragma once

// Key presses sent through the X server to a window of another process, as a user's keyboard
// would send them.

#include <memory>

typedef struct _XDisplay Display;

namespace bench {

class KeyTyper {
  public:
    // Opens a connection of its own to the X server in DISPLAY; throws when there is none.
    KeyTyper();
    ~KeyTyper();
    KeyTyper(const KeyTyper&) = delete;
    KeyTyper& operator=(const KeyTyper&) = delete;

    // Presses and releases one key in the window, which hands it to its focused field:
    // a letter, or the back space that takes it away again, by turns. The window gets the
    // keyboard focus first where it has not got it.
    void type(unsigned long window);

  private:
    Display* display_;
    bool letterNext_ = true;
};

} // namespace bench
