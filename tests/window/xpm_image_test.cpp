// The icon decoded without gdk-pixbuf's XPM loader: the very pixels that loader makes.

#include "mainwindow/icon.h"
#include "widgets/xpm_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace windowtest {
namespace {

// Small pictures in the forms of colour an XPM may use; the program's icon comes first.
const char* const transparentShortHex[] = {"3 2 3 1",  "  c None", ". c #F0A",
                                           "x c #0f3", " .x",      "x. "};
const char* const twoCharsLongHex[] = {"2 2 2 2", "aa c #1234FEDC9A80", "bb c #000000000001",
                                       "aabb", "bbaa"};
const char* const nineDigits[] = {"2 1 2 1", "a c #ABCDEF012", "b c #FFF000FFF", "ab"};
const char* const namedColour[] = {"2 1 2 1", "r c red", "n c None", "rn"};
const char* const otherKeyFirst[] = {"2 1 2 1", "a s border c #102030", "b m white c #FFFFFF",
                                     "ab"};

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Every pixel's bytes, row by row, without the padding at the end of each row.
std::string pixelsOf(GdkPixbuf* image) {
    const int rowBytes = gdk_pixbuf_get_width(image) * gdk_pixbuf_get_n_channels(image);
    const guchar* pixels = gdk_pixbuf_get_pixels(image);
    std::string all;
    for (int y = 0; y < gdk_pixbuf_get_height(image); ++y) {
        all.append(reinterpret_cast<const char*>(pixels) + y * gdk_pixbuf_get_rowstride(image),
                   static_cast<std::size_t>(rowBytes));
    }
    return all;
}

TEST(XpmImageTest, DecodesAsGdkPixbufDoes) {
    const std::pair<const char*, const char* const*> pictures[] = {
        {"program icon", programIcon()},
        {"transparent, short hex", transparentShortHex},
        {"two chars, long hex", twoCharsLongHex},
        {"nine digits", nineDigits},
        {"named colour", namedColour},
        {"other key first", otherKeyFirst},
    };
    for (const auto& [what, xpm] : pictures) {
        SCOPED_TRACE(what);
        GdkPixbuf* ours = widgets::xpmImage(xpm);
        std::unique_ptr<GdkPixbuf, GObjectUnref> theirs{
            gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(xpm))};
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(gdk_pixbuf_get_width(ours), gdk_pixbuf_get_width(theirs.get()));
        EXPECT_EQ(gdk_pixbuf_get_height(ours), gdk_pixbuf_get_height(theirs.get()));
        EXPECT_EQ(gdk_pixbuf_get_has_alpha(ours), gdk_pixbuf_get_has_alpha(theirs.get()));
        EXPECT_EQ(pixelsOf(ours), pixelsOf(theirs.get()));
    }
}

} // namespace
} // namespace windowtest
