// Text on the grounds the window paints itself (the panel, the instruction text's cream) stays
// readable whatever the desktop's theme: measured on the screen as the user sees it. The tests
// run under the default theme, and once more under a dark one (see CMakeLists.txt), where a text
// colour left to the theme comes out light on the window's light grounds.

#include "window_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace windowtest {
namespace {

// The floor for ordinary text of the Web Content Accessibility Guidelines (level AA).
constexpr double readableContrast = 4.5;

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(const Color& a, const Color& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// Set by the run under a dark theme: that theme must really be in force there.
bool darkThemeExpected() {
    const char* expected = std::getenv("TFD_TEST_DARK_THEME");
    return expected && *expected;
}

class ReadableTextTest : public MainWindowTest {
  protected:
    // What shows the text of the control: a check box's caption, the text area's view.
    GtkWidget* textWidgetOf(const std::string& name) {
        if (name == "MemoAnleitung") {
            return GTK_WIDGET(form().MemoAnleitung.view());
        }
        GtkWidget* widget = form().find<widgets::Control>(name).widget();
        return GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
    }
};

TEST_F(ReadableTextTest, TextOnTheWindowsOwnGroundsStandsOut) {
    const char* const texts[] = {
        "LabelBefehlGREP",      "LabelDownloadpfad",  "LabelDownloadUrl",
        "LabelVerbindungen",    "LabelBandbreite",    "LabelBytesProSekunde",
        "CheckBoxVerbindungen", "CheckBoxBandbreite", "MemoAnleitung",
    };
    for (const std::string name : texts) {
        const Painted painted = paintedColors(textWidgetOf(name));
        EXPECT_GE(contrast(painted.background, painted.ink), readableContrast)
            << name << ": ink " << ::testing::PrintToString(painted.ink) << " on "
            << ::testing::PrintToString(painted.background);
    }
}

// Under the pointer GTK 2 draws a check box on the theme's ground for that state, and its caption
// in the theme's colour for it; GTK 3 draws it on the panel still. Either way it stays readable.
TEST_F(ReadableTextTest, CheckBoxUnderThePointerStandsOut) {
    for (const char* name : {"CheckBoxVerbindungen", "CheckBoxBandbreite"}) {
        GtkWidget* box = form().find<widgets::Control>(name).widget();
#if GTK_CHECK_VERSION(3, 0, 0)
        gtk_widget_set_state_flags(box, GTK_STATE_FLAG_PRELIGHT, FALSE);
#else
        gtk_widget_set_state(box, GTK_STATE_PRELIGHT);
#endif
        const Painted painted = paintedColors(textWidgetOf(name));
        EXPECT_GE(contrast(painted.background, painted.ink), readableContrast)
            << name << ": ink " << ::testing::PrintToString(painted.ink) << " on "
            << ::testing::PrintToString(painted.background);
    }
}

// The grounds stay the window's, and where the theme gives the ground the theme's text colour
// stays with it: under a dark theme the fields are still dark with light text.
TEST_F(ReadableTextTest, GroundsStayAndTheThemesOwnControlsKeepItsColours) {
    EXPECT_EQ(paintedColors(form().PanelComputer.widget()).background, (Color{192, 220, 192}));
    EXPECT_EQ(paintedColors(textWidgetOf("MemoAnleitung")).background, (Color{255, 251, 240}));
    if (!darkThemeExpected()) {
        return;
    }
    for (const char* name : {"EditBefehl", "EditDownloadUrl"}) {
        const Painted field = paintedColors(textWidgetOf(name));
        EXPECT_LT(luminance(field.background), 0.2) << name << " is not dark: no dark theme";
        EXPECT_GT(luminance(field.ink), 0.5) << name << "'s text is not the theme's light one";
    }
}

} // namespace
} // namespace windowtest
