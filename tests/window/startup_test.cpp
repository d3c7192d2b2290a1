// The window as the user first sees it.

#include "logic/home_folder.h"
#include "window_fixture.h"

#include <cstdlib>
#include <fstream>
#include <gdk/gdkkeysyms.h>
#include <iterator>
#include <string_view>
#include <utility>

namespace windowtest {
namespace {

// Compares the main window, right after the fixture has opened it, with expectations written out
// here: geometry, captions, field contents, hints, colours, fonts and tab order. Most checks look
// a control up by its name through the form and then ask the GTK widget behind it, so they see
// what the toolkit really holds and not only what the definition says. The places table is a
// second record of the layout in window coordinates, so a control moved on purpose has to be
// changed there too. The instruction text is the exception, being compared with the definition
// itself, plus its line count and the blanks at its line ends. Some tests resize the window or
// move the focus.
struct Place {
    const char* name;
    int left, top, width, height; // relative to the window's client area; width 0: sized by text
};

// Panel at 18, 8; the table's positions are relative to the panel.
constexpr Place places[] = {
    {"PanelComputer", 18, 8, 776, 416},
    {"BitBtnStartDownload", 18 + 104, 8 + 368, 112, 25},
    {"LabelBefehlGREP", 18 + 16, 8 + 328, 0, 0},
    {"EditBefehl", 18 + 104, 8 + 328, 656, 25},
    {"LabelDownloadpfad", 18 + 16, 8 + 232, 0, 0},
    {"EditDownloadpfad", 18 + 104, 8 + 232, 336, 25},
    {"ButtonHomeDokumente", 18 + 104, 8 + 264, 160, 25},
    {"CheckBoxVerbindungen", 18 + 16, 8 + 16, 380, 22},
    {"CheckBoxBandbreite", 18 + 16, 8 + 96, 289, 22},
    {"LabelDownloadUrl", 18 + 16, 8 + 184, 0, 0},
    {"EditDownloadUrl", 18 + 104, 8 + 184, 336, 25},
    {"ButtonAbbruch", 18 + 648, 8 + 368, 112, 25},
    {"ButtonDialogPfadsuche", 18 + 280, 8 + 264, 160, 25},
    {"MemoAnleitung", 18 + 448, 8 + 16, 312, 297},
    {"LabelVerbindungen", 18 + 40, 8 + 48, 0, 0},
    {"LabelBandbreite", 18 + 40, 8 + 136, 0, 0},
    {"EditVerbindungen", 18 + 176, 8 + 48, 32, 25},
    {"EditBandbreite", 18 + 120, 8 + 136, 72, 25},
    {"LabelBytesProSekunde", 18 + 208, 8 + 136, 0, 0},
    {"StatusBar", 0, 434, 810, 21},
};

TEST_F(MainWindowTest, WindowHasCaptionSizeAndIcon) {
    GtkWindow* window = GTK_WINDOW(form().window());
    EXPECT_STREQ(gtk_window_get_title(window), "tidyFetchDesk   (V. 2026-06-10)");
    GtkAllocation allocation;
    gtk_widget_get_allocation(form().window(), &allocation);
    EXPECT_EQ(allocation.width, 810);
    // The height closes with the status bar's row in the places table: top 434 plus height 21 is
    // 455.
    EXPECT_EQ(allocation.height, 455);
    GdkPixbuf* icon = gtk_window_get_icon(window);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);
    EXPECT_TRUE(gtk_window_get_resizable(window));
}

// The window draws without GL: a GL driver alone, on a machine without a graphics card Mesa's
// software renderer, takes more memory than the whole window otherwise does.
TEST_F(MainWindowTest, WindowLoadsNoGlDriver) {
    std::ifstream maps("/proc/self/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), {}};
    // Without this check an unreadable maps file would give an empty string, and both searches
    // below would pass without having looked at anything.
    ASSERT_FALSE(mapped.empty());
    // A loaded driver is mapped from its file, so its path stands in the text; finding part of the
    // path is enough.
    EXPECT_EQ(mapped.find("/dri/"), std::string::npos);
    EXPECT_EQ(mapped.find("libGLX_mesa"), std::string::npos);
}

// The window's icon is the application's default icon itself: one image, decoded once.
TEST_F(MainWindowTest, WindowIconIsTheDefaultIcon) {
    GList* defaults = gtk_window_get_default_icon_list();
    ASSERT_NE(defaults, nullptr);
    // The pointers are compared, not the pixels: a second copy of the same picture would fail
    // here.
    EXPECT_EQ(gtk_window_get_icon(GTK_WINDOW(form().window())), defaults->data);
    // The list belongs to the caller but the images in it do not, so only the list is freed.
    g_list_free(defaults);
}

// An ordinary resizable window: nothing of ours keeps the user from making it smaller than its
// controls, which are then cut off at its edges.
TEST_F(MainWindowTest, WindowHasNoMinimumSize) {
    // Reads the allocation anew at every call, since a resize takes effect only later, while
    // events are handled.
    auto size = [this] {
        GtkAllocation allocation;
        gtk_widget_get_allocation(form().window(), &allocation);
        return std::pair{allocation.width, allocation.height};
    };
    // The first two sizes are below the 810 x 455 the window starts with, and 120 x 60 is smaller
    // than the instruction text area alone (312 x 297). The last one shows that the window also
    // grows again after being that small.
    for (const std::pair<int, int>& wanted : {std::pair{400, 300}, {120, 60}, {1000, 600}}) {
        gtk_window_resize(GTK_WINDOW(form().window()), wanted.first, wanted.second);
        EXPECT_TRUE(waitUntil([&] { return size() == wanted; }, std::chrono::seconds(3)))
            << wanted.first << " x " << wanted.second << " became " << size().first << " x "
            << size().second;
    }
}

TEST_F(MainWindowTest, WindowOpensCentredOnTheScreen) {
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(form().window()), &x, &y);
    const auto [screenWidth, screenHeight] = screenSize();
    // On a screen 1280 wide the left edge is expected at (1280 - 810) / 2 = 235. The tolerance of
    // 1 allows for rounding when the space left over is odd.
    EXPECT_NEAR(x, (screenWidth - 810) / 2, 1);
    EXPECT_NEAR(y, (screenHeight - 455) / 2, 1);
}

TEST_F(MainWindowTest, EveryControlStandsAtItsPlace) {
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        GtkWidget* widget = form().find<widgets::Control>(place.name).widget();
        gint x = -1, y = -1;
        // Positions are translated to the window because the table counts from there, while an
        // allocation's own x and y need not. A failure here ends the whole test, so the controls
        // after this one go unchecked.
        ASSERT_TRUE(gtk_widget_translate_coordinates(widget, form().window(), 0, 0, &x, &y));
        EXPECT_EQ(x, place.left);
        EXPECT_EQ(y, place.top);
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        // A width of 0 marks a label, for which the table gives no size; only a range is checked
        // then.
        if (place.width > 0) {
            EXPECT_EQ(allocation.width, place.width);
            EXPECT_EQ(allocation.height, place.height);
        } else {
            // Labels size themselves to their caption in the panel's font.
            EXPECT_GT(allocation.width, 20);
            // The height limit holds a caption to one line, as two lines of 13 px text would go
            // beyond 20.
            EXPECT_LE(allocation.height, 20);
        }
    }
}

TEST_F(MainWindowTest, ControlsShowTheirTextsAndStates) {
    auto caption = [this](const char* name) {
        GtkWidget* widget = form().find<widgets::Control>(name).widget();
        // Check boxes are GTK buttons too, so the second branch serves them as well. A control
        // that is neither label nor button must not be passed in.
        return std::string(GTK_IS_LABEL(widget) ? gtk_label_get_text(GTK_LABEL(widget))
                                                : gtk_button_get_label(GTK_BUTTON(widget)));
    };
    EXPECT_EQ(caption("BitBtnStartDownload"), "Start Befehl");
    EXPECT_EQ(caption("LabelBefehlGREP"), "Befehl:");
    EXPECT_EQ(caption("LabelDownloadpfad"), "Downloadpfad:");
    EXPECT_EQ(caption("ButtonHomeDokumente"), "/home/user/Downloads/");
    EXPECT_EQ(caption("CheckBoxVerbindungen"),
              "(Parameter -n) = Anzahl Verbindungen zum Downloadserver   ");
    EXPECT_EQ(caption("CheckBoxBandbreite"), "(Parameter -s) = Bandbreite des Downloads   ");
    EXPECT_EQ(caption("LabelDownloadUrl"), "Download-url:");
    EXPECT_EQ(caption("ButtonAbbruch"), "Ende / Abbruch");
    EXPECT_EQ(caption("ButtonDialogPfadsuche"), "Dialog Pfadsuche");
    EXPECT_EQ(caption("LabelVerbindungen"), "Anzahl Verbindungen:");
    EXPECT_EQ(caption("LabelBandbreite"), "Bandbreite:");
    EXPECT_EQ(caption("LabelBytesProSekunde"), "Bytes / Sekunde");

    EXPECT_EQ(form().EditBefehl.text(), "axel -n 7  Download-url");
    // The tests' home folder is not the definition's, so the field changed at start-up and its
    // handler ran; the welcome message below still has the last word.
    EXPECT_EQ(form().EditDownloadpfad.text(), std::string(getenv("HOME")) + "/Downloads/");
    EXPECT_NE(form().EditDownloadpfad.text(), "/home/user/Downloads/");
    EXPECT_EQ(form().EditDownloadUrl.text(), "Download-url");
    EXPECT_EQ(form().EditVerbindungen.text(), "7");
    EXPECT_EQ(form().EditBandbreite.text(), "5242880");
    EXPECT_TRUE(form().CheckBoxVerbindungen.checked());
    EXPECT_FALSE(form().CheckBoxBandbreite.checked());
    // The parameters follow the check boxes and not just the fields: the ticked box goes with "-n
    // 7", while the bandwidth parameter is empty although its field holds 5242880.
    EXPECT_EQ(ParameterVerbindungen, "-n 7");
    EXPECT_EQ(ParameterBandbreite, "");
    EXPECT_EQ(status(), welcomeStatus);
}

// The text of a control, as the window definition gives it.
std::string definedText(std::string_view name) {
    for (const widgets::ControlDefinition& control : formtidyFetchDeskDefinition().controls) {
        if (control.name == name) {
            return std::string(control.text);
        }
    }
    // Marks the test as failed but lets it run on; the caller then compares with an empty text.
    ADD_FAILURE() << "the definition has no " << name;
    return {};
}

// The blanks at the start and at the end of a line; a line of blanks only has them at its start.
std::pair<std::size_t, std::size_t> blanksOf(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    // Without this branch a line of three blanks would give npos for the start and 3 for the end.
    // An empty line comes out as {0, 0}.
    if (first == std::string::npos) {
        return {line.size(), 0};
    }
    // For " ab  " the size is 5, the first letter is at 1 and the last at 2, which gives {1, 5 - 1
    // - 2} = {1, 2}.
    return {first, line.size() - 1 - line.find_last_not_of(' ')};
}

TEST_F(MainWindowTest, InstructionTextIsTheDefinitionsNineteenLines) {
    const std::string text = form().MemoAnleitung.text();
    EXPECT_EQ(text, definedText("MemoAnleitung"));
    const std::vector<std::string> lines = linesOf(text + "\n");
    // Has to stop the test, because the lines are read by index up to 18 below.
    ASSERT_EQ(lines.size(), 19u);
    // The blanks that belong to the text, line by line: at the start, at the end.
    const std::pair<std::size_t, std::size_t> blanks[18] = {
        {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0},
        {1, 0}, {1, 0}, {1, 1}, {1, 1}, {3, 1}, {3, 0}, {1, 1}, {4, 0}, {0, 0},
    };
    // The nineteenth line is left out of the table and only has to hold something other than
    // blanks.
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(blanksOf(lines[i]), blanks[i]) << "line " << i + 1 << ": '" << lines[i] << "'";
    }
    EXPECT_NE(lines[18].find_first_not_of(' '), std::string::npos) << "the maker's note";
}

TEST_F(MainWindowTest, HintsAreTheTooltips) {
    const std::pair<const char*, const char*> hints[] = {
        {"BitBtnStartDownload", "Start des Downloads."},
        {"EditBefehl", "Befehl, der frei editiert werden kann."},
        {"EditDownloadpfad", "Eingabe des Downloadpfades.\nSicherer ist es, die Buttons zu "
                             "benutzen.\nEine ungültige Pfadangabe führt zu einem Fehler!"},
        {"ButtonHomeDokumente", "Downloadpfad auf /home/user/Downloads/ stellen."},
        {"CheckBoxVerbindungen", "Legt die Anzahl der Verbindungen fest."},
        {"CheckBoxBandbreite", "Legt die Bandbreite fest."},
        {"EditDownloadUrl", "Eingabe der Download-url. Es sind mehrere url's\nmöglich, die durch "
                            "ein Leerzeichen getrennt\nsein müssen.\nEine ungültige url führt zu "
                            "einem Fehler im Skript!"},
        {"ButtonAbbruch", "Ende bzw. Abbruch des Downloads.\nNach Abbruch kann durch "
                          "erneuten\nStart der Download fortgesetzt werden."},
        {"ButtonDialogPfadsuche", "Downloadpfad mittels Dialog festlegen."},
        {"MemoAnleitung", "kurze Beschreibung"},
        {"EditVerbindungen", "Eingabe der Anzahl Verbindungen.\n1 eingeben, wenn Downloadserver "
                             "keine\nMehrfachverbindungen zulässt.\nMaximale Anzahl Verbindungen "
                             "auf 13 festgelegt."},
        {"EditBandbreite", "Eingabe der Bandbreite in Bytes pro Sekunde."},
        {"PanelComputer", nullptr},
        {"LabelDownloadUrl", nullptr},
        {"StatusBar", nullptr},
    };
    for (const auto& [name, hint] : hints) {
        gchar* tooltip = gtk_widget_get_tooltip_text(form().find<widgets::Control>(name).widget());
        // GTK returns null for a widget without a tooltip, and EXPECT_STREQ tells null from an
        // empty string. The nullptr entries therefore demand that there is no tooltip at all.
        EXPECT_STREQ(tooltip, hint) << name;
        g_free(tooltip);
    }
}

TEST_F(MainWindowTest, PanelIsMoneyGreenInArialAndTextAreaCream) {
    EXPECT_EQ(paintedColors(form().PanelComputer.widget()).background, (Color{192, 220, 192}));
    EXPECT_EQ(paintedColors(GTK_WIDGET(form().MemoAnleitung.view())).background,
              (Color{255, 251, 240}));
    for (const char* name : {"EditBefehl", "LabelVerbindungen", "CheckBoxBandbreite"}) {
        GtkWidget* widget = form().find<widgets::Control>(name).widget();
        // A check box draws its caption with a label inside it, so the font is read from that
        // child; the entry and the label are asked directly.
        if (GTK_IS_BIN(widget)) {
            widget = gtk_bin_get_child(GTK_BIN(widget));
        }
        const FontSeen font = fontOf(widget);
        EXPECT_EQ(font.family, "Arial") << name;
        EXPECT_DOUBLE_EQ(font.pixelSize, 13.0) << name;
    }
    GtkTextView* view = form().MemoAnleitung.view();
    EXPECT_FALSE(gtk_text_view_get_editable(view));
    EXPECT_EQ(gtk_text_view_get_wrap_mode(view), GTK_WRAP_WORD_CHAR);
    GtkPolicyType horizontal, vertical;
    gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(form().MemoAnleitung.widget()), &horizontal,
                                   &vertical);
    // With no horizontal scrolling, long lines can be read only because the view wraps them,
    // inside a word if need be.
    EXPECT_EQ(horizontal, GTK_POLICY_NEVER);
    EXPECT_EQ(vertical, GTK_POLICY_ALWAYS);
}

TEST_F(MainWindowTest, TabMovesThroughTheControlsInOrder) {
    const char* order[] = {"EditBefehl",           "EditDownloadpfad",      "ButtonHomeDokumente",
                           "CheckBoxVerbindungen", "CheckBoxBandbreite",    "EditDownloadUrl",
                           "ButtonAbbruch",        "ButtonDialogPfadsuche", "MemoAnleitung",
                           "EditVerbindungen",     "EditBandbreite"};
    GtkWindow* window = GTK_WINDOW(form().window());
    // The start button is the first stop, which is why it is missing from the list. The order is
    // not that of the positions: the instruction text stands near the top of the panel but comes
    // ninth.
    gtk_widget_grab_focus(form().BitBtnStartDownload.widget());
    for (const char* name : order) {
        pressKey(form().window(), GDK_Tab);
        pump();
        GtkWidget* expected = form().find<widgets::Control>(name).widget();
        // The text area's widget is the scrolled window, while the focus goes to the text view
        // inside it. Tab can leave that view because it is not editable; an editable one would by
        // default take the key as text.
        if (GTK_IS_SCROLLED_WINDOW(expected)) {
            expected = gtk_bin_get_child(GTK_BIN(expected));
        }
        // Each press starts from where the last one ended, so one wrong stop usually makes the
        // later names fail as well; the first one reported is the one to look at.
        EXPECT_EQ(gtk_window_get_focus(window), expected) << name;
    }
}

} // namespace
} // namespace windowtest
