// The status line's text is never cut off: at a higher font resolution the row along the
// window's foot grows to what the text needs; at the usual 96 dpi it is as high as defined.
// The tests run under the display's resolution, and for GTK 3 once more with GDK_DPI_SCALE
// (see CMakeLists.txt).

#include "window_fixture.h"

#include <cstdlib>

namespace windowtest {
namespace {

constexpr int definedHeight = 21;
constexpr double usualResolution = 96;

class StatusLineResolutionTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        g_object_get(gtk_settings_get_default(), "gtk-xft-dpi", &savedDpi_, nullptr);
        // Letters that reach above and below the others, in a text as long as the welcome.
        form().StatusBar.setPanelText("Programm tidyFetchDesk gestartet. ÅÖ gjpqy |");
        pump();
    }
    void TearDown() override {
        setFontResolution(savedDpi_);
        MainWindowTest::TearDown();
    }

    // As the desktop sets it (Xft.dpi, the XSETTINGS daemon): dots per inch times 1024.
    static void setFontResolution(int dpiTimes1024) {
#if GTK_CHECK_VERSION(3, 0, 0)
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", dpiTimes1024, nullptr);
#else
        gtk_settings_set_long_property(gtk_settings_get_default(), "gtk-xft-dpi", dpiTimes1024,
                                       "status line test");
#endif
    }

    GtkWidget* bar() {
        return form().StatusBar.widget();
    }
    GtkWidget* text() {
        GList* children = gtk_container_get_children(
            GTK_CONTAINER(gtk_statusbar_get_message_area(GTK_STATUSBAR(bar()))));
        GtkWidget* label = children ? GTK_WIDGET(children->data) : nullptr;
        g_list_free(children);
        return label;
    }
    double resolution() {
        return pango_cairo_context_get_resolution(gtk_widget_get_pango_context(text()));
    }
    static GtkAllocation allocationOf(GtkWidget* widget) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        return allocation;
    }
    // The height the text's lines take in its font, as the label lays it out.
    int neededHeight() {
        int height = 0;
        pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(text())), nullptr, &height);
        return height;
    }

    // The text is laid out whole inside its label, the label inside the bar, and the bar stands
    // along the window's bottom edge across its width.
    void expectTextWhole() {
        pump();
        const GtkAllocation label = allocationOf(text());
        const GtkAllocation row = allocationOf(bar());
        const GtkAllocation window = allocationOf(form().window());
        EXPECT_GE(label.height, neededHeight()) << "at " << resolution() << " dpi";
        gint top = -1;
        ASSERT_TRUE(gtk_widget_translate_coordinates(text(), bar(), 0, 0, nullptr, &top));
        EXPECT_GE(top, 0);
        EXPECT_LE(top + label.height, row.height);
        gint rowTop = -1;
        ASSERT_TRUE(
            gtk_widget_translate_coordinates(bar(), form().window(), 0, 0, nullptr, &rowTop));
        EXPECT_EQ(rowTop + row.height, window.height);
        EXPECT_EQ(row.width, window.width);
    }

    int savedDpi_ = -1;
};

// The GDK_DPI_SCALE of the run under GTK 3 that sets it, which scales every font resolution;
// 1 in the others.
double dpiScale() {
    const char* scale = std::getenv("TFD_TEST_DPI_SCALE");
    return scale && *scale ? std::atof(scale) : 1.0;
}

TEST_F(StatusLineResolutionTest, TextIsWholeAtTheDisplaysResolution) {
    expectTextWhole();
    if (dpiScale() > 1) {
        ASSERT_GT(resolution(), usualResolution) << "the scale is not in force";
        EXPECT_GT(allocationOf(bar()).height, definedHeight);
    }
}

// A resolution the program is given while it runs, as a desktop's settings daemon gives it.
TEST_F(StatusLineResolutionTest, RowGrowsWithTheFontResolutionAndShrinksBack) {
    for (const int dpi : {96, 192, 144, 96}) {
        SCOPED_TRACE(dpi);
        setFontResolution(dpi * 1024);
        const double scaled = dpi * dpiScale();
        ASSERT_TRUE(waitUntil([&] { return resolution() == scaled; })) << resolution();
        expectTextWhole();
        if (scaled > usualResolution) {
            EXPECT_GT(allocationOf(bar()).height, definedHeight);
        } else {
            EXPECT_EQ(allocationOf(bar()).height, definedHeight);
        }
        EXPECT_EQ(allocationOf(form().window()).height, 455) << "the window keeps its size";
    }
}

} // namespace
} // namespace windowtest
