#pragma once

// The real main window under the X server in DISPLAY, driven from inside the test process.

#include "mainwindow/Unit1.h"
#include "widgets/application.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

// Every GLib/GTK warning or critical logged while a test runs; the fixture fails on any.
std::vector<std::string>& loggedWarnings();

// Handles pending events until none are left.
void pump();
// Handles events until the condition holds or the time is up; tells whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Typing into a widget as the keyboard does: key presses and releases to its window.
void typeText(GtkWidget* widget, const std::string& utf8);
void pressKey(GtkWidget* widget, guint keyval);

// What a test saw of a modal dialog while it was open.
struct DialogSeen {
    std::string title;
    std::string text;
    GtkMessageType type = GTK_MESSAGE_OTHER;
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
    guint source_;
};

// Answers with OK / the default button every time.
DialogAnswerer::Choice acceptDefault(const DialogSeen&);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TFormtidyFetchDesk& form() { return *FormtidyFetchDesk; }
    std::string status() { return form().StatusBar.panelText(); }
    GtkWidget* widgetOf(widgets::Control& control) { return control.widget(); }

    std::unique_ptr<widgets::Application> application_;
};

} // namespace windowtest
