#include "widgets/xpm_image.h"

#include <cstdio>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

namespace {

struct Unref {
    void operator()(GdkPixbuf* image) const { g_object_unref(image); }
};
using OwnedImage = std::unique_ptr<GdkPixbuf, Unref>;

struct Rgba {
    guchar red = 0, green = 0, blue = 0, alpha = 0; // transparent black, as gdk-pixbuf has it
};

// Hexadecimal digits to a channel of 8 bits, as gdk-pixbuf reads them: 1 to 4 digits, scaled
// to 16 bits and cut to the upper 8.
std::optional<guchar> channel(std::string_view digits) {
    unsigned long value = 0;
    for (const char digit : digits) {
        const int nibble = g_ascii_xdigit_value(digit);
        if (nibble < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned long>(nibble);
    }
    const unsigned long full = (1ul << (4 * digits.size())) - 1;
    return static_cast<guchar>((value * 65535 / full) >> 8);
}

// The colour of one colour line's "c" key: "None" or 1 to 4 hexadecimal digits a channel.
// Colour names and the other keys are left to gdk-pixbuf.
std::optional<Rgba> colorOf(std::string_view line) {
    const auto key = line.find(" c ");
    if (key == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = line.substr(key + 3);
    value = value.substr(0, value.find(' '));
    if (g_ascii_strcasecmp(std::string(value).c_str(), "None") == 0) {
        return Rgba{};
    }
    const std::size_t digits = value.size() - 1;
    if (value.empty() || value[0] != '#' || digits == 0 || digits % 3 != 0 || digits > 12) {
        return std::nullopt;
    }
    const std::size_t width = digits / 3;
    const auto red = channel(value.substr(1, width));
    const auto green = channel(value.substr(1 + width, width));
    const auto blue = channel(value.substr(1 + 2 * width, width));
    if (!red || !green || !blue) {
        return std::nullopt;
    }
    return Rgba{*red, *green, *blue, 255};
}

// The XPM decoded here, when it keeps to what `colorOf` reads; nullptr otherwise. gdk-pixbuf
// would open its loader module for XPM and the list of all its loaders first: more work at
// start-up than this whole 32 × 32 icon.
OwnedImage decodedHere(const char* const* xpm) {
    int width = 0, height = 0, colors = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colors, &perPixel) != 4 ||
        width <= 0 || height <= 0 || colors <= 0 || perPixel <= 0) {
        return nullptr;
    }
    const auto cpp = static_cast<std::size_t>(perPixel);
    std::map<std::string_view, Rgba> palette;
    bool transparent = false;
    for (int i = 1; i <= colors; ++i) {
        const std::string_view line = xpm[i];
        const auto color = line.size() > cpp ? colorOf(line.substr(cpp)) : std::nullopt;
        if (!color) {
            return nullptr;
        }
        transparent = transparent || color->alpha == 0;
        palette[line.substr(0, cpp)] = *color;
    }
    OwnedImage image{gdk_pixbuf_new(GDK_COLORSPACE_RGB, transparent, 8, width, height)};
    guchar* pixels = gdk_pixbuf_get_pixels(image.get());
    const int stride = gdk_pixbuf_get_rowstride(image.get());
    for (int y = 0; y < height; ++y) {
        const std::string_view row = xpm[1 + colors + y];
        if (row.size() < cpp * static_cast<std::size_t>(width)) {
            return nullptr;
        }
        guchar* pixel = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const auto color = palette.find(row.substr(x * cpp, cpp));
            if (color == palette.end()) {
                return nullptr;
            }
            const Rgba& c = color->second;
            *pixel++ = c.red;
            *pixel++ = c.green;
            *pixel++ = c.blue;
            if (transparent) {
                *pixel++ = c.alpha;
            }
        }
    }
    return image;
}

} // namespace

GdkPixbuf* xpmImage(const char* const* xpm) {
    static std::map<const char* const*, OwnedImage> decoded;
    auto& image = decoded[xpm];
    if (!image) {
        image = decodedHere(xpm);
    }
    if (!image) {
        image.reset(gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(xpm)));
    }
    return image.get();
}

} // namespace widgets
