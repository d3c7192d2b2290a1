/*
 * Feeds made-up key, button and close events to GTK, reads back what the window shows and fails a
 * test on logged warnings. Most events go straight to gtk_main_do_event, so their handlers have
 * run on return; queueKey leaves its events for a later loop. OnceWhen and DialogAnswerer work
 * from timers, so they can act while a nested loop holds up the test's own code. Both log hooks
 * write to the list behind loggedWarnings(), which ToolkitTest empties before a test and checks
 * after it. initializeToolkit has to prepare the environment and the log writer before GTK starts.
 */
#include "window_fixture.h"

#include "mainwindow/icon.h"
#include "toolkit_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gdk/gdkkeysyms.h>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace windowtest {

namespace {

constexpr int warningLevels = G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR;

// Takes messages logged the classic way, through g_log. Lower levels are dropped without output,
// and a null domain becomes an empty prefix.
void recordWarning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (level & warningLevels) {
        loggedWarnings().push_back(std::string(domain ? domain : "") + ": " + message);
    }
}

// Libraries built to log structured messages (Pango among them) bypass the default handler and
// go to the writer; their warnings are recorded the same way, the rest written as usual.
GLogWriterOutput recordStructuredWarning(GLogLevelFlags level, const GLogField* fields, gsize count,
                                         gpointer) {
    if (!(level & warningLevels)) {
        return g_log_writer_default(level, fields, count, nullptr);
    }
    std::string domain, message;
    for (const GLogField& field : std::span(fields, count)) {
        const std::string_view key = field.key;
        const auto* value = static_cast<const char*>(field.value);
        // Fields may hold binary data, so just these two are read as text. A negative length means
        // the value ends with a null byte; otherwise it is a byte count and there may be no
        // terminator.
        if (key == "GLIB_DOMAIN" || key == "MESSAGE") {
            (key == "MESSAGE" ? message : domain) =
                field.length < 0 ? std::string(value)
                                 : std::string(value, std::size_t(field.length));
        }
    }
    loggedWarnings().push_back(domain + ": " + message);
    return G_LOG_WRITER_HANDLED;
}

// If several dialogs are mapped, the last one in GTK's list is returned; null means none is open.
// The list holds no references of its own, so only the list is freed.
GtkWidget* openDialog() {
    GtkWidget* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        auto* widget = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
    }
    g_list_free(toplevels);
    return found;
}

// The message's label: the first one shown in the dialog's message area.
int shownLinesOf(GtkWidget* dialog) {
    int lines = 0;
    GList* parts = gtk_container_get_children(
        GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
    for (GList* part = parts; part && lines == 0; part = part->next) {
        if (GTK_IS_LABEL(part->data) && gtk_widget_get_visible(GTK_WIDGET(part->data))) {
            // The layout belongs to the label and is already wrapped to its width, so wrapped
            // lines count and nothing is freed here.
            lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(part->data)));
        }
    }
    g_list_free(parts);
    return lines;
}

// The caller frees the event with gdk_event_free. That drops a reference to the window, which is
// why one is taken when the field is set.
GdkEvent* newKeyEvent(GdkWindow* window, guint keyval, GdkEventType type,
                      GdkModifierType modifiers) {
    GdkEvent* event = gdk_event_new(type);
    event->key.state = modifiers;
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The first key that yields keyval supplies the keycode. Without such a key both fields keep
    // the zeros of gdk_event_new. The state stays as the caller gave it, even if that key needs
    // Shift to yield keyval.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                          keyval, &keys, &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    attachKeyboard(event);
    return event;
}

void sendKey(GdkWindow* window, guint keyval, GdkEventType type, GdkModifierType modifiers) {
    GdkEvent* event = newKeyEvent(window, keyval, type, modifiers);
    // Handlers run inside this call, so it does not return until a modal dialog opened by the key
    // has ended.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Passing a toplevel means the key goes to whatever holds the focus there, which is how
// DialogAnswerer reaches a dialog's buttons. A widget that already has the focus must not grab it
// again: a GTK entry selects its text on a grab, and each character from typeText would replace
// the one before.
void focusForKeys(GtkWidget* widget) {
    if (widget != gtk_widget_get_toplevel(widget) && !gtk_widget_is_focus(widget)) {
        gtk_widget_grab_focus(widget);
    }
}

} // namespace

// The list is created on first use, so a log hook can write to it at any time.
std::vector<std::string>& loggedWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

void pump() {
    widgets::Application::processMessages();
}

// The condition is tested before the time, so one that already holds succeeds without handling
// events. The deadline is checked between rounds only; a handler that keeps pump() busy can
// stretch the wait beyond it.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void pressKey(GtkWidget* widget, guint keyval) {
    pressKey(widget, keyval, GdkModifierType(0));
}

void pressKey(GtkWidget* widget, guint keyval, GdkModifierType modifiers) {
    focusForKeys(widget);
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    sendKey(window, keyval, GDK_KEY_PRESS, modifiers);
    sendKey(window, keyval, GDK_KEY_RELEASE, modifiers);
}

void queueKey(GtkWidget* widget, guint keyval) {
    focusForKeys(widget);
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = newKeyEvent(window, keyval, type, GdkModifierType(0));
        // GDK queues a copy, so this event is still ours to free.
        gdk_event_put(event);
        gdk_event_free(event);
    }
}

// x and y are relative to the given window, not to the toplevel or the screen. Press and release
// are both handled before the call returns.
void clickInWindow(GdkWindow* window, int x, int y) {
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        attachPointer(event);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

// GoogleTest finds this function by its name and argument type and uses it to print colours in
// failure messages.
void PrintTo(const Color& color, std::ostream* out) {
    *out << "rgb(" << color.red << ", " << color.green << ", " << color.blue << ")";
}

// The first pass finds the most frequent colour, the second the one furthest from it. With 90
// white pixels, 4 grey (128, 128, 128) and 6 black, the background is white; grey lies 3 * 127 =
// 381 away and black 765, so the ink is black. If no pixels could be read, both colours stay (0,
// 0, 0).
Painted paintedColors(GtkWidget* widget) {
    const std::vector<Color> pixels = pixelsOf(widget);
    Painted painted;
    std::map<std::tuple<int, int, int>, int> counts;
    int most = 0;
    for (const Color& pixel : pixels) {
        const int count = ++counts[{pixel.red, pixel.green, pixel.blue}];
        // On a tie the colour that reached the count first stays the background.
        if (count > most) {
            most = count;
            painted.background = pixel;
        }
    }
    auto distance = [&painted](const Color& c) {
        return std::abs(c.red - painted.background.red) +
               std::abs(c.green - painted.background.green) +
               std::abs(c.blue - painted.background.blue);
    };
    // Starting at distance 0 makes the ink equal the background for a widget of a single colour.
    painted.ink = painted.background;
    for (const Color& pixel : pixels) {
        if (distance(pixel) > distance(painted.ink)) {
            painted.ink = pixel;
        }
    }
    return painted;
}

FontSeen fontOf(GtkWidget* widget) {
    const PangoFontDescription* font =
        pango_context_get_font_description(gtk_widget_get_pango_context(widget));
    // Pango stores sizes as multiples of PANGO_SCALE, so 10240 stands for 10.
    double size = double(pango_font_description_get_size(font)) / PANGO_SCALE;
    if (!pango_font_description_get_size_is_absolute(font)) {
        // A size in points: the screen's resolution says how many pixels that is.
        double dpi = pango_cairo_context_get_resolution(gtk_widget_get_pango_context(widget));
        // A point is 1/72 inch: 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels. Pango reports
        // a negative resolution if none is set, and 96 is used then.
        size = size * (dpi > 0 ? dpi : 96.0) / 72.0;
    }
    return {pango_font_description_get_family(font), size};
}

std::pair<int, int> screenSize() {
    GdkWindow* root = gdk_get_default_root_window();
    return {gdk_window_get_width(root), gdk_window_get_height(root)};
}

// Goes through the window's delete-event handlers, so the window may refuse and still be open
// afterwards.
void requestClose(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// The timer gets a pointer to this object, which therefore must stay at its address. source_ is
// declared last in the class, so it is set up after the functions and the flag that poll uses, and
// destroyed before them.
OnceWhen::OnceWhen(std::function<bool()> condition, std::function<void()> action)
    : condition_(std::move(condition)), action_(std::move(action)),
      source_(process::LoopSource::timeout(std::chrono::milliseconds(5), G_PRIORITY_DEFAULT,
                                           &OnceWhen::poll, this)) {}

OnceWhen::~OnceWhen() = default;

gboolean OnceWhen::poll(gpointer data) {
    auto* self = static_cast<OnceWhen*>(data);
    if (!self->condition_()) {
        return TRUE;
    }
    // The source ends before the action, however long the action keeps this call.
    self->source_.reset();
    // Set before the action runs, so done() tells that the action has begun, not that it has
    // ended.
    self->done_ = true;
    self->action_();
    return G_SOURCE_REMOVE;
}

pid_t LeftBehind::pid() {
    // A missing or empty file leaves pid_ at -1 and text that is no number makes it 0; in both
    // cases the next call reads the file again. Once a positive pid is found it is kept.
    if (pid_ <= 0) {
        std::ifstream(pidFile_) >> pid_;
    }
    return pid_;
}

LeftBehind::~LeftBehind() {
    // pid() looks at the file once more, so a process the test never asked about is ended too. The
    // check matters: kill with 0 would hit the test's own process group, and with -1 every process
    // it may signal.
    if (pid() > 0) {
        kill(pid_, SIGKILL);
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "ab\n\nc" the feeds at 2 and 3 give "ab" and an empty line; the search from 4 finds
    // none, so "c" is dropped.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

void typeText(GtkWidget* widget, const std::string& utf8) {
    // Steps by whole characters, not bytes: "ä" takes two bytes but is one key. The text has to be
    // valid UTF-8.
    for (const gchar* c = utf8.c_str(); *c; c = g_utf8_next_char(c)) {
        pressKey(widget, gdk_unicode_to_keyval(g_utf8_get_char(c)));
    }
}

DialogAnswerer::DialogAnswerer(std::function<Choice(const DialogSeen&)> choose)
    : choose_(std::move(choose)),
      source_(process::LoopSource::timeout(std::chrono::milliseconds(20), G_PRIORITY_DEFAULT,
                                           &DialogAnswerer::poll, this)) {}

DialogAnswerer::~DialogAnswerer() = default;

// Runs from the loop of the open dialog. It collects what the dialog shows, records it, asks
// choose_ and carries out the answer; returning TRUE keeps the timer for later dialogs.
gboolean DialogAnswerer::poll(gpointer data) {
    auto* self = static_cast<DialogAnswerer*>(data);
    GtkWidget* dialog = openDialog();
    if (!dialog || g_object_get_data(G_OBJECT(dialog), "answered")) {
        return TRUE;
    }
    // The mark keeps a dialog that stays open from being answered again. It is set before the
    // answer, which may destroy the dialog; its value just has to be non-null.
    g_object_set_data(G_OBJECT(dialog), "answered", dialog);
    DialogSeen seen;
    seen.title =
        gtk_window_get_title(GTK_WINDOW(dialog)) ? gtk_window_get_title(GTK_WINDOW(dialog)) : "";
    if (GTK_IS_MESSAGE_DIALOG(dialog)) {
        gchar* text = nullptr;
        // GObject hands out a copy of the text, freed below, and writes the type straight into the
        // record.
        g_object_get(dialog, "text", &text, "message-type", &seen.type, nullptr);
        seen.text = text ? text : "";
        g_free(text);
        seen.shownLines = shownLinesOf(dialog);
    }
    seen.icon = iconOf(dialog);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    std::vector<GtkWidget*> widgetsOfButtons = dialogButtons(dialog);
    // dialogButtons promises no order, so the position on the screen decides. Captions are then
    // added in this order, which lets one index serve both seen.buttons and widgetsOfButtons when
    // a button is clicked by caption.
    std::sort(widgetsOfButtons.begin(), widgetsOfButtons.end(), [](GtkWidget* a, GtkWidget* b) {
        GtkAllocation left, right;
        gtk_widget_get_allocation(a, &left);
        gtk_widget_get_allocation(b, &right);
        return left.x < right.x;
    });
    for (GtkWidget* button : widgetsOfButtons) {
        seen.buttons.push_back(captionOf(button));
        if (button == focus) {
            seen.focusedButton = captionOf(button);
        }
    }
    // Tests without the main window have no form, and their status line stays empty.
    if (FormtidyFetchDesk) {
        seen.statusLine = FormtidyFetchDesk->StatusBar.panelText();
    }
    self->seen_.push_back(seen);
    const Choice choice = self->choose_(seen);
    switch (choice.first) {
    case Answer::Default:
        // The dialog is its own toplevel, so the focus is left where it was.
        pressKey(dialog, GDK_Return);
        break;
    case Answer::Escape:
        pressKey(dialog, GDK_Escape);
        break;
    case Answer::CloseBox:
        requestClose(dialog);
        break;
    case Answer::Button:
        for (std::size_t i = 0; i < seen.buttons.size(); ++i) {
            if (seen.buttons[i] == choice.second) {
                gtk_button_clicked(GTK_BUTTON(widgetsOfButtons[i]));
            }
        }
        break;
    }
    return TRUE;
}

DialogAnswerer::Choice acceptDefault(const DialogSeen&) {
    return {Answer::Default, ""};
}

void initializeToolkit(widgets::Application& application, const widgets::Picture* icon) {
    // A home folder of the tests' own, other than the one the window definition names, so that
    // the download folder field changes at start-up; and GTK's per-user list of recently chosen
    // files goes there too, never into the real one.
    struct PrivateHome {
        PrivateHome() {
            if (!folder.made()) {
                return; // a death test's child: it has its parent's environment
            }
            const std::string home = folder / "Heim Ordner";
            mkdir(home.c_str(), 0700);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
            // No session bus: the window never reaches the desktop that runs the tests.
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            // Settings that GTK 3's folder chooser stores stay in the process: dconf would need
            // that bus, and warns when it cannot start one.
            setenv("GSETTINGS_BACKEND", "memory", 1);
            setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        }
        // A death test's child is this program run again: it shares its parent's folder.
        ScratchFolder folder{"TFD_WINDOW_TESTS_FOLDER"};
    };
    // Built on the first call and kept until the process ends. It has to come before
    // application.initialize, because GLib looks up the home and data folders once and keeps the
    // result.
    static const PrivateHome privateHome;
    // The argument list is static and writable, as GTK takes it by pointer and may change it.
    static int argc = 1;
    static char name[] = "window_tests";
    static char* args[] = {name, nullptr};
    static char** argv = args;
    // A process has one log writer, set before anything is logged.
    static const bool writerSet = [] {
        g_log_set_writer_func(recordStructuredWarning, nullptr, nullptr);
        return true;
    }();
    (void)writerSet;
    application.initialize(argc, argv, icon);
    g_log_set_default_handler(recordWarning, nullptr);
}

void ToolkitTest::SetUp() {
    // Drops what was logged between tests, so that a test answers for its own warnings only.
    loggedWarnings().clear();
}

void ToolkitTest::TearDown() {
    // Events still waiting are handled first, so that the warnings they cause count for this test.
    // front() on the next line is evaluated only if the check fails, when the list has an entry.
    pump();
    EXPECT_TRUE(loggedWarnings().empty()) << "GTK complained: " << loggedWarnings().front();
}

void MainWindowTest::SetUp() {
    // The list is emptied first, so warnings from start-up and from creating the window count as
    // well.
    ToolkitTest::SetUp();
    application_ = std::make_unique<widgets::Application>();
    application_->setTitle("tidyFetchDesk");
    initializeToolkit(*application_, programIcon());
    application_->createForm(FormtidyFetchDesk);
    gtk_widget_show(form().window());
    // On a timeout the assertion leaves SetUp and GoogleTest skips the test body.
    ASSERT_TRUE(waitUntil([this] { return gtk_widget_get_mapped(form().window()) != FALSE; }));
    pump();
}

void MainWindowTest::TearDown() {
    application_.reset();
    // DialogAnswerer::poll and form() read this global, so it must not keep its old value after
    // the application has gone. The base check comes last to include warnings from closing down.
    FormtidyFetchDesk = nullptr;
    ToolkitTest::TearDown();
}

namespace {

// The buffer returns a newly allocated string, which is copied and then freed. TRUE includes
// characters hidden by tags.
std::string textBetween(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end) {
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string result(text);
    g_free(text);
    return result;
}

} // namespace

GtkAdjustment* MainWindowTest::memoScroll() {
    return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widgetOf(form().MemoAnleitung)));
}

std::string MainWindowTest::memoSelection() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(memoView());
    GtkTextIter start, end;
    return gtk_text_buffer_get_selection_bounds(buffer, &start, &end)
               ? textBetween(buffer, start, end)
               : "";
}

std::string MainWindowTest::memoTopLine() {
    GtkTextIter start;
    // The scroll position is the distance in pixels from the top of the text, so it serves as the
    // y to look up; 37.8 is cut to 37. A line here is one up to its line break, however often the
    // view wraps it.
    gtk_text_view_get_line_at_y(memoView(), &start,
                                static_cast<gint>(gtk_adjustment_get_value(memoScroll())), nullptr);
    GtkTextIter end = start;
    gtk_text_iter_forward_to_line_end(&end);
    return textBetween(gtk_text_view_get_buffer(memoView()), start, end);
}

} // namespace windowtest
