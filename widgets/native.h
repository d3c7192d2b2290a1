#pragma once

// Conversions between the layer's plain types and GTK's; only for the layer's own sources.

#include "widgets/definition.h"

#include <gtk/gtk.h>

namespace widgets {

inline GdkColor toGdk(Rgb c) {
    GdkColor color{};
    color.red = static_cast<guint16>(c.red * 257);
    color.green = static_cast<guint16>(c.green * 257);
    color.blue = static_cast<guint16>(c.blue * 257);
    return color;
}

} // namespace widgets
