#pragma once

// The keyboard focus moved between windows as a window manager moves it, and a window's hints
// read as the desktop reads them, over a connection to the X server of their own. Without a
// window manager, GTK counts a window active while it holds the X input focus.

#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <memory>

namespace windowtest {

class DesktopFocus {
  public:
    DesktopFocus();
    // The focus goes back to following the pointer, as the X server starts.
    ~DesktopFocus();
    DesktopFocus(const DesktopFocus&) = delete;
    DesktopFocus& operator=(const DesktopFocus&) = delete;

    // Gives the focus to a GTK window; returns once GTK reports it active.
    void giveTo(GtkWidget* window);
    // Gives the focus to a window of another program; returns once GTK reports `window`
    // inactive.
    void takeFrom(GtkWidget* window);
    // Whether the window's WM_HINTS on the X server have the urgency bit set.
    bool urgent(GtkWidget* window);

  private:
    struct CloseDisplay {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    void focus(Window window);

    std::unique_ptr<Display, CloseDisplay> display_;
    Window other_ = 0; // a window of "another program", made on first use
};

} // namespace windowtest
