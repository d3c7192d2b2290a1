#pragma once

// Decoded XPM images; only for the layer's own sources.

typedef struct _GdkPixbuf GdkPixbuf;

namespace widgets {

// The image of this XPM data, decoded at its first use and kept for the rest of the run, so
// that the application's default icon and a window's icon are one image, decoded once. The
// caller gets no reference of its own.
GdkPixbuf* xpmImage(const char* const* xpm);

} // namespace widgets
