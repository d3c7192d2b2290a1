#pragma once

// The real main window under the X server in DISPLAY, driven from inside the test process.

#include "mainwindow/Unit1.h"
#include "process/loop_source.h"
#include "scratch_folder.h"
#include "widgets/application.h"
#include "window_texts.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#if GTK_CHECK_VERSION(3, 0, 0)
// The key names GDK_Tab, GDK_Return, ... that GTK 2 has; GTK 3 calls them GDK_KEY_Tab, ...
#include <gdk/gdkkeysyms-compat.h>
#endif
#include <memory>
#include <ostream>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace windowtest {

// Every GLib/GTK warning or critical logged while a test runs; the fixture fails on any.
std::vector<std::string>& loggedWarnings();

// Initialises GTK once per process for the tests, with a private per-user data folder.
void initializeToolkit(widgets::Application& application, const widgets::Picture* icon);

// Handles pending events until none are left.
void pump();
// Handles events until the condition holds or the time is up; tells whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The lines of a text, each without its line feed; what follows the last line feed is left out.
std::vector<std::string> linesOf(const std::string& text);

// Typing into a widget as the keyboard does: key presses and releases to its window.
void typeText(GtkWidget* widget, const std::string& utf8);
void pressKey(GtkWidget* widget, guint keyval);
// The same with modifier keys held down, e.g. GDK_SHIFT_MASK to extend a selection.
void pressKey(GtkWidget* widget, guint keyval, GdkModifierType modifiers);
// A key press and release that wait among the window system's events until events are next
// handled, as the keyboard's do while the program is busy.
void queueKey(GtkWidget* widget, guint keyval);

// A press and release of the left mouse button at a point of a native window.
void clickInWindow(GdkWindow* window, int x, int y);

// What the user sees of a widget, read from the screen the same way on every toolkit.
struct Color {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Color&) const = default;
};
void PrintTo(const Color& color, std::ostream* out);
struct Painted {
    Color background; // the colour most of the widget's pixels have
    Color ink;        // the one furthest from it: fully covered pixels of text drawn on it
};
// The widget's pixels as they are on the screen once every pending drawing is done.
Painted paintedColors(GtkWidget* widget);
// The font the widget lays out its text in.
struct FontSeen {
    std::string family;
    double pixelSize = 0; // the height of the characters on the screen, in pixels
};
FontSeen fontOf(GtkWidget* widget);
// The size of the screen the widget is on, in pixels.
std::pair<int, int> screenSize();

// A close request to a top-level window, as the window manager sends it for the close box.
void requestClose(GtkWidget* window);

// Runs `action` once, as soon as `condition` holds, from the event handling of whichever loop
// runs then. This is how a test acts while a handler is busy: a click on the start button
// returns only when its command has ended, but the run handles events meanwhile.
class OnceWhen {
  public:
    OnceWhen(std::function<bool()> condition, std::function<void()> action);
    ~OnceWhen();
    OnceWhen(const OnceWhen&) = delete;
    OnceWhen& operator=(const OnceWhen&) = delete;
    bool done() const { return done_; }

  private:
    static gboolean poll(gpointer self);
    std::function<bool()> condition_;
    std::function<void()> action_;
    bool done_ = false;
    process::LoopSource source_;
};

using test_support::ScratchFolder;

// What a test saw of a modal dialog while it was open.
struct DialogSeen {
    std::string title;
    std::string text;
    int shownLines = 0; // the lines the text takes on the screen, wrapped ones counted
    GtkMessageType type = GTK_MESSAGE_OTHER;
    std::string icon;                 // the picture beside the text, by its icon name
    std::vector<std::string> buttons; // captions, left to right
    std::string focusedButton;        // the caption of the button holding the focus
    std::string statusLine;           // the main window's status line while it was open
};

enum class Answer { Default, Escape, CloseBox, Button };

// Answers every dialog that opens while it lives: records it, then answers as `choose` says.
// `choose` gets the dialog seen and returns how to answer and, for Answer::Button, the caption.
class DialogAnswerer {
  public:
    using Choice = std::pair<Answer, std::string>;
    explicit DialogAnswerer(std::function<Choice(const DialogSeen&)> choose);
    ~DialogAnswerer();
    const std::vector<DialogSeen>& seen() const { return seen_; }

  private:
    static gboolean poll(gpointer self);
    std::function<Choice(const DialogSeen&)> choose_;
    std::vector<DialogSeen> seen_;
    process::LoopSource source_;
};

// Answers with OK / the default button every time.
DialogAnswerer::Choice acceptDefault(const DialogSeen&);

// A process that a test's command leaves running in the background, known by the pid that the
// command writes to a file (`sleep 30 & echo $! > pid`). It is killed when this goes.
class LeftBehind {
  public:
    explicit LeftBehind(std::string pidFile) : pidFile_(std::move(pidFile)) {}
    ~LeftBehind();
    LeftBehind(const LeftBehind&) = delete;
    LeftBehind& operator=(const LeftBehind&) = delete;
    // The pid from the file, -1 while it holds none.
    pid_t pid();
    bool alive() { return pid() > 0 && kill(pid(), 0) == 0; }

  private:
    std::string pidFile_;
    pid_t pid_ = -1;
};

// Names each test of a table after its case's `name` (INSTANTIATE_TEST_SUITE_P's last argument).
template <class Case> std::string nameOfTableCase(const ::testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

// Fails the test on any GTK or GLib warning or critical logged while it ran.
class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

class MainWindowTest : public ToolkitTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    TFormtidyFetchDesk& form() { return *FormtidyFetchDesk; }
    std::string status() { return form().StatusBar.panelText(); }
    GtkWidget* widgetOf(widgets::Control& control) { return control.widget(); }
    // A click on a button as the user makes it; returns when the handler has returned.
    void click(widgets::Control& button) { gtk_button_clicked(GTK_BUTTON(button.widget())); }
    std::string memo() { return form().MemoAnleitung.text(); }
    // What the user sees of the text area: its scroll position, the selected text (empty without
    // a selection) and the text of the line at the top of the view.
    GtkTextView* memoView() { return form().MemoAnleitung.view(); }
    GtkAdjustment* memoScroll();
    std::string memoSelection();
    std::string memoTopLine();

    std::unique_ptr<widgets::Application> application_;
};

} // namespace windowtest
