#include "bench/key_typer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdexcept>

namespace bench {

KeyTyper::KeyTyper() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("cannot open the X display to type into a window");
    }
}

KeyTyper::~KeyTyper() {
    XCloseDisplay(display_);
}

// Through the XTEST keyboard, as a device: GTK 3 takes key events from the input extension
// and ignores those that another client sends to a window.
void KeyTyper::type(unsigned long window) {
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    if (focused != window) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    }
    const unsigned keycode = XKeysymToKeycode(display_, letterNext_ ? XK_a : XK_BackSpace);
    letterNext_ = !letterNext_;
    if (!XTestFakeKeyEvent(display_, keycode, True, CurrentTime) ||
        !XTestFakeKeyEvent(display_, keycode, False, CurrentTime)) {
        throw std::runtime_error("the X server did not take a key event");
    }
    XFlush(display_);
}

} // namespace bench
