#include "bench/key_typer.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdexcept>

namespace bench {

namespace {

void send(Display* display, Window window, int type, unsigned keycode) {
    XKeyEvent key{};
    key.type = type;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = keycode;
    const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
    XEvent event{};
    event.xkey = key;
    if (XSendEvent(display, window, False, mask, &event) == 0) {
        throw std::runtime_error("the X server did not take a key event");
    }
}

} // namespace

KeyTyper::KeyTyper() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("cannot open the X display to type into a window");
    }
}

KeyTyper::~KeyTyper() {
    XCloseDisplay(display_);
}

void KeyTyper::type(unsigned long window) {
    const unsigned keycode = XKeysymToKeycode(display_, letterNext_ ? XK_a : XK_BackSpace);
    letterNext_ = !letterNext_;
    send(display_, window, KeyPress, keycode);
    send(display_, window, KeyRelease, keycode);
    XFlush(display_);
}

} // namespace bench
