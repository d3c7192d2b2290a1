// Writes the program's built-in XPM icon as a PNG file, so that the installed icon is the very
// picture the window shows and desktops that no longer read XPM still find one.
#include "tidyFetchDesk.xpm"

#include <cstdio>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    std::unique_ptr<GdkPixbuf, GObjectUnref> picture{
        gdk_pixbuf_new_from_xpm_data(tidyFetchDesk_xpm)};
    if (!picture) {
        std::fprintf(stderr, "%s: the built-in icon cannot be read\n", argv[0]);
        return 1;
    }
    GError* rawError = nullptr;
    if (!gdk_pixbuf_save(picture.get(), argv[1], "png", &rawError, nullptr)) {
        std::unique_ptr<GError, ErrorFree> error{rawError};
        std::fprintf(stderr, "%s: %s\n", argv[0], error->message);
        return 1;
    }
    return 0;
}
