// Renders the program's one 32 × 32 XPM picture at build time, so that nothing decodes it at
// run time and every installed size shows the same pixels:
//   icon_render header OUTPUT.h     the picture as pixel data for the program to compile in
//   icon_render png SIZE OUTPUT.png the picture as a SIZE × SIZE icon for the icon theme
//
// Pixel art stays sharp only when each of its pixels becomes a square of whole pixels. So a size
// takes the largest whole multiple of the picture that fits, centred on a transparent ground:
// 64, 128 and 256 are the picture 2, 4 and 8 times. Below 32 the picture is first halved to
// 16 × 16, by taking from each 2 × 2 block its most frequent colour (a tie goes to the darker
// one, so that the dark outline survives): only colours of the picture, none blended. 22 and 24
// show the 16 × 16 picture once; 48 shows it 3 times, which fills it, where the 32 × 32 picture
// would leave a third of it empty.
#include "tidyFetchDesk.xpm"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using OwnedPixbuf = std::unique_ptr<GdkPixbuf, GObjectUnref>;

using Rgba = std::array<std::uint8_t, 4>;

// A square picture, row by row.
struct Picture {
    int size = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

Picture decoded() {
    const OwnedPixbuf xpm{gdk_pixbuf_new_from_xpm_data(tidyFetchDesk_xpm)};
    if (!xpm) {
        std::fprintf(stderr, "icon_render: the picture cannot be read\n");
        std::exit(1);
    }
    const OwnedPixbuf image{gdk_pixbuf_add_alpha(xpm.get(), FALSE, 0, 0, 0)};
    Picture picture{gdk_pixbuf_get_width(image.get()), {}};
    const guchar* pixels = gdk_pixbuf_get_pixels(image.get());
    const int stride = gdk_pixbuf_get_rowstride(image.get());
    for (int y = 0; y < picture.size; ++y) {
        for (int x = 0; x < picture.size; ++x) {
            const guchar* p = pixels + y * stride + 4 * x;
            picture.pixels.push_back({p[0], p[1], p[2], p[3]});
        }
    }
    return picture;
}

// Dark first; any opaque colour counts darker than transparency.
int lightness(const Rgba& c) {
    return c[3] == 0 ? 1'000'000 : 299 * c[0] + 587 * c[1] + 114 * c[2];
}

Picture halved(const Picture& picture) {
    Picture half{picture.size / 2, {}};
    for (int y = 0; y < half.size; ++y) {
        for (int x = 0; x < half.size; ++x) {
            std::map<Rgba, int> counts;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    ++counts[picture.at(2 * x + dx, 2 * y + dy)];
                }
            }
            auto best = counts.begin();
            for (auto it = counts.begin(); it != counts.end(); ++it) {
                if (it->second > best->second ||
                    (it->second == best->second && lightness(it->first) < lightness(best->first))) {
                    best = it;
                }
            }
            half.pixels.push_back(best->first);
        }
    }
    return half;
}

// The largest whole multiple of `picture` that fits `size`, centred on a transparent ground.
Picture placed(const Picture& picture, int size) {
    const int factor = size / picture.size;
    const int offset = (size - factor * picture.size) / 2;
    Picture out{size, std::vector<Rgba>(static_cast<std::size_t>(size * size), Rgba{})};
    for (int y = 0; y < factor * picture.size; ++y) {
        for (int x = 0; x < factor * picture.size; ++x) {
            out.pixels[static_cast<std::size_t>((y + offset) * size + x + offset)] =
                picture.at(x / factor, y / factor);
        }
    }
    return out;
}

Picture rendered(int size) {
    const Picture picture = decoded();
    if (size >= picture.size) {
        const Picture half = halved(picture);
        const int fromHalf = size / half.size * half.size;
        return fromHalf > size / picture.size * picture.size ? placed(half, size)
                                                             : placed(picture, size);
    }
    return placed(halved(picture), size);
}

int writePng(int size, const char* path) {
    const Picture picture = rendered(size);
    std::vector<guchar> bytes;
    for (const Rgba& pixel : picture.pixels) {
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    }
    const OwnedPixbuf image{gdk_pixbuf_new_from_data(bytes.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                     size, size, 4 * size, nullptr, nullptr)};
    GError* rawError = nullptr;
    // No text chunks: the file is the same on every build.
    if (!gdk_pixbuf_save(image.get(), path, "png", &rawError, "compression", "9", nullptr)) {
        const std::unique_ptr<GError, ErrorFree> error{rawError};
        std::fprintf(stderr, "icon_render: %s\n", error->message);
        return 1;
    }
    return 0;
}

int writeHeader(const char* path) {
    const Picture picture = decoded();
    std::ofstream out(path);
    out << "// Made at build time from tidyFetchDesk.xpm by icon_render.\n#pragma once\n\n"
        << "#include <cstdint>\n\n"
        << "inline constexpr int tidyFetchDeskIconSize = " << picture.size << ";\n"
        << "// Row by row, 4 bytes a pixel: red, green, blue, alpha.\n"
        << "inline constexpr std::uint8_t tidyFetchDeskIconRgba[] = {\n";
    for (const Rgba& pixel : picture.pixels) {
        out << "    " << int{pixel[0]} << ", " << int{pixel[1]} << ", " << int{pixel[2]} << ", "
            << int{pixel[3]} << ",\n";
    }
    out << "};\n";
    out.close();
    return out ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "header" && argc == 3) {
        return writeHeader(argv[2]);
    }
    if (what == "png" && argc == 4) {
        const int size = std::atoi(argv[2]);
        if (size >= 16) {
            return writePng(size, argv[3]);
        }
    }
    std::fprintf(stderr, "usage: %s header OUTPUT.h | png SIZE OUTPUT.png\n", argv[0]);
    return 2;
}
