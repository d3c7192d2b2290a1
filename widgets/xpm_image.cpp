#include "widgets/xpm_image.h"

#include <gtk/gtk.h>
#include <map>
#include <memory>

namespace widgets {

namespace {

struct Unref {
    void operator()(GdkPixbuf* image) const { g_object_unref(image); }
};

} // namespace

GdkPixbuf* xpmImage(const char* const* xpm) {
    static std::map<const char* const*, std::unique_ptr<GdkPixbuf, Unref>> decoded;
    auto& image = decoded[xpm];
    if (!image) {
        image.reset(gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(xpm)));
    }
    return image.get();
}

} // namespace widgets
