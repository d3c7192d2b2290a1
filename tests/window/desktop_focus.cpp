/*
 * Moves the X input focus between a GTK window and a bare X window, and reads window properties
 * back from the server, all over GTK's own connection. giveTo and takeFrom send the focus request
 * and then wait until GTK's active flag agrees; they throw if it does not. The bare window is
 * created by the first takeFrom, reused by later ones and destroyed with the object.
 */
#include "desktop_focus.h"

#include "window_fixture.h"

#include <memory>
#include <stdexcept>

// Xlib's macros (None, Bool, ...) would clash with names in the test framework's headers.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace windowtest {

namespace {

Display* display() {
    return gdk_x11_get_default_xdisplay();
}

Window xWindowOf(GtkWidget* window) {
    // The widget must be realized, since it has no GdkWindow and so no X window before that.
    return GDK_WINDOW_XID(gtk_widget_get_window(window));
}

// On GTK's own connection, so that the focus events queue behind the request.
void focus(Window window) {
    // The X server refuses the focus with a BadMatch error if the window is not viewable, so it
    // must be mapped by now.
    XSetInputFocus(display(), window, RevertToPointerRoot, CurrentTime);
    gdk_display_flush(gdk_display_get_default());
}

} // namespace

DesktopFocus::~DesktopFocus() {
    // The focus leaves the bare window before that window is destroyed.
    XSetInputFocus(display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    if (other_ != 0) {
        XDestroyWindow(display(), other_);
    }
    gdk_display_flush(gdk_display_get_default());
    pump();
}

void DesktopFocus::giveTo(GtkWidget* window) {
    focus(xWindowOf(window));
    if (!waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) != FALSE; })) {
        throw std::runtime_error("the window did not become active");
    }
}

void DesktopFocus::takeFrom(GtkWidget* window) {
    if (other_ == 0) {
        other_ =
            XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 16, 16, 0, 0, 0);
        XMapWindow(display(), other_); // mapped at once: no window manager redirects it
    }
    focus(other_);
    if (!waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) == FALSE; })) {
        throw std::runtime_error("the window stayed active");
    }
}

bool DesktopFocus::urgent(GtkWidget* window) {
    gdk_display_flush(gdk_display_get_default()); // what GTK has set is on the server
    // XGetWMHints returns null for a window without hints. The unique_ptr then skips XFree, and
    // the result is false.
    const std::unique_ptr<XWMHints, decltype(&XFree)> hints{
        XGetWMHints(display(), xWindowOf(window)), &XFree};
    return hints && (hints->flags & XUrgencyHint) != 0;
}

std::string DesktopFocus::startupId(GtkWidget* window) {
    gdk_display_flush(gdk_display_get_default());
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    // The length is given in units of 32 bits, so 1024 reads up to 4096 bytes. A missing property
    // is no error: value stays null and format 0.
    XGetWindowProperty(display(), xWindowOf(window),
                       XInternAtom(display(), "_NET_STARTUP_ID", False), 0, 1024, False,
                       AnyPropertyType, &type, &format, &count, &remaining, &value);
    const std::unique_ptr<unsigned char, decltype(&XFree)> owned{value, &XFree};
    // The count is in items of the given format, so it equals the number of bytes only when format
    // is 8.
    return value && format == 8 ? std::string(reinterpret_cast<char*>(value), count)
                                : std::string();
}

} // namespace windowtest
