/*
 * Wraps raw RGBA pixels in GdkPixbuf images, cached by pixel address.
 */
#include "widgets/picture.h"

#include "widgets/glib_handles.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <map>
#include <memory>

namespace widgets {

GdkPixbuf* imageOf(const Picture& picture) {
    using OwnedImage = std::unique_ptr<GdkPixbuf, Releaser<g_object_unref>>;
    static std::map<const std::uint8_t*, OwnedImage> images;
    // The address alone is the key: width and height count only when the image is made.
    OwnedImage& image = images[picture.rgba];
    if (!image) {
        // Rows are packed, so 16 pixels take 64 bytes; without a destroy function, the pixels must
        // outlive the image.
        image.reset(gdk_pixbuf_new_from_data(picture.rgba, GDK_COLORSPACE_RGB, TRUE, 8,
                                             picture.width, picture.height, 4 * picture.width,
                                             nullptr, nullptr));
    }
    return image.get();
}

} // namespace widgets
