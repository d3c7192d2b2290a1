#pragma once

// Pictures for windows; only for the layer's own sources.

#include "widgets/definition.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace widgets {

// The image of this picture, made at its first use over the picture's own pixels (nothing is
// decoded or copied) and kept for the rest of the run, so that the application's default icon
// and a window's icon are one image. The caller gets no reference of its own.
GdkPixbuf* imageOf(const Picture& picture);

} // namespace widgets
