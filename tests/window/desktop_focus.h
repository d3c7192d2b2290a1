#pragma once

// The keyboard focus moved between windows as a window manager moves it, and a window's hints
// read back from the X server, where the desktop reads them. Without a window manager, GTK
// counts a window active while it holds the X input focus.

#include <gtk/gtk.h>
#include <string>

namespace windowtest {

class DesktopFocus {
  public:
    DesktopFocus() = default;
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
    static bool urgent(GtkWidget* window);
    // The window's _NET_STARTUP_ID on the X server, empty when it has none.
    static std::string startupId(GtkWidget* window);

  private:
    unsigned long other_ = 0; // the X window of "another program", made on first use
};

} // namespace windowtest
