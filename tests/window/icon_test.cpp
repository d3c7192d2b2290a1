// The icon the program compiles in is its XPM picture exactly as gdk-pixbuf's own XPM loader
// reads it, and it is what the application and its window show.

#include "mainwindow/icon.h"
#include "packaging/tidyFetchDesk.xpm"
#include "window_fixture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace windowtest {
namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using OwnedImage = std::unique_ptr<GdkPixbuf, GObjectUnref>;

// Every pixel's bytes as red, green, blue, alpha, row by row, without the rows' padding.
std::string rgbaOf(GdkPixbuf* image) {
    const OwnedImage withAlpha{gdk_pixbuf_add_alpha(image, FALSE, 0, 0, 0)};
    const int rowBytes = 4 * gdk_pixbuf_get_width(withAlpha.get());
    const guchar* pixels = gdk_pixbuf_get_pixels(withAlpha.get());
    std::string all;
    for (int y = 0; y < gdk_pixbuf_get_height(withAlpha.get()); ++y) {
        all.append(reinterpret_cast<const char*>(pixels) +
                       y * gdk_pixbuf_get_rowstride(withAlpha.get()),
                   static_cast<std::size_t>(rowBytes));
    }
    return all;
}

std::string xpmAsGdkPixbufReadsIt() {
    const OwnedImage image{gdk_pixbuf_new_from_xpm_data(tidyFetchDesk_xpm)};
    return image ? rgbaOf(image.get()) : std::string();
}

TEST(IconTest, CompiledInPixelsAreTheXpmPicture) {
    const widgets::Picture* icon = programIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    const std::string expected = xpmAsGdkPixbufReadsIt();
    ASSERT_EQ(expected.size(), 32u * 32u * 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(icon->rgba), expected.size()), expected);
}

TEST_F(MainWindowTest, WindowShowsTheXpmPicture) {
    GdkPixbuf* shown = gtk_window_get_icon(GTK_WINDOW(form().window()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rgbaOf(shown), xpmAsGdkPixbufReadsIt());
}

} // namespace
} // namespace windowtest
