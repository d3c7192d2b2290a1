#pragma once

// Decoded XPM images; only for the layer's own sources.

typedef struct _GdkPixbuf GdkPixbuf;

namespace widgets {

// The image of this XPM data, decoded at its first use and kept for the rest of the run, so
// that the application's default icon and a window's icon are one image, decoded once. The
// caller gets no reference of its own. Colours given as "None" or in hexadecimal are decoded
// here, as gdk-pixbuf decodes them but without its loader module; any other XPM goes to
// gdk-pixbuf.
GdkPixbuf* xpmImage(const char* const* xpm);

} // namespace widgets
