#pragma once

// The few readings of the window that GTK 2 and GTK 3 need done differently; one implementation
// per toolkit (toolkit_reading_gtk2.cpp, toolkit_reading_gtk3.cpp), chosen by the build;
// what both do alike is in toolkit_reading.cpp.

#include "window_fixture.h"

#include <gtk/gtk.h>
#include <string>
#include <vector>

namespace windowtest {

// A label's text without its mnemonic marks.
std::string withoutMnemonics(const char* label);
// The caption a button shows, without mnemonic marks.
std::string captionOf(GtkWidget* button);
// The buttons of a dialog's button row, in no particular order.
std::vector<GtkWidget*> dialogButtons(GtkWidget* dialog);
// The icon name of the picture a message dialog shows beside its text; empty without one.
std::string iconOf(GtkWidget* dialog);
// Makes a key event the test makes up come from the keyboard, as the toolkit expects.
void attachKeyboard(GdkEvent* event);
// The same for a button event and the mouse.
void attachPointer(GdkEvent* event);
// The signal a window emits when it has drawn.
extern const char* const drawnSignal;
// The pixels of a rectangle of a window as it is on the screen; null where none can be read.
GdkPixbuf* pixbufOfScreen(GtkWidget* toplevel, int x, int y, int width, int height);
// The widget's pixels on the screen, row by row, after the window has finished drawing.
std::vector<Color> pixelsOf(GtkWidget* widget);

} // namespace windowtest
