#include "desktop_focus.h"

#include "window_fixture.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <stdexcept>

namespace windowtest {

namespace {

Window xWindowOf(GtkWidget* window) {
    return GDK_WINDOW_XID(gtk_widget_get_window(window));
}

} // namespace

DesktopFocus::DesktopFocus() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("no connection to the X server");
    }
}

DesktopFocus::~DesktopFocus() {
    XSetInputFocus(display_.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    if (other_ != 0) {
        XDestroyWindow(display_.get(), other_);
    }
    XSync(display_.get(), False);
    pump();
}

void DesktopFocus::focus(Window window) {
    XSetInputFocus(display_.get(), window, RevertToPointerRoot, CurrentTime);
    XSync(display_.get(), False);
    // A round trip of GTK's own connection, so that the focus events are in its queue.
    gdk_flush();
}

void DesktopFocus::giveTo(GtkWidget* window) {
    focus(xWindowOf(window));
    if (!waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) != FALSE; })) {
        throw std::runtime_error("the window did not become active");
    }
}

void DesktopFocus::takeFrom(GtkWidget* window) {
    if (other_ == 0) {
        Display* display = display_.get();
        other_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
        XMapWindow(display, other_); // at once: no window manager redirects it
    }
    focus(other_);
    if (!waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) == FALSE; })) {
        throw std::runtime_error("the window stayed active");
    }
}

bool DesktopFocus::urgent(GtkWidget* window) {
    gdk_flush(); // what GTK has set is on the server
    const std::unique_ptr<XWMHints, decltype(&XFree)> hints{
        XGetWMHints(display_.get(), xWindowOf(window)), &XFree};
    return hints && (hints->flags & XUrgencyHint) != 0;
}

} // namespace windowtest
