#pragma once

// The real main window in this process, driven as a user drives it, for the benchmarks that
// watch its text area from inside.

#include "mainwindow/Unit1.h"
#include "widgets/application.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bench {

class MainWindowBench {
  public:
    // Shows the main window, with the download folder and address fields filled in so that the
    // start checks pass.
    MainWindowBench(int& argc, char**& argv, const std::string& downloadFolder);
    ~MainWindowBench();
    MainWindowBench(const MainWindowBench&) = delete;
    MainWindowBench& operator=(const MainWindowBench&) = delete;

    TFormtidyFetchDesk& form() { return *FormtidyFetchDesk; }
    // Puts the command line into the command field and clicks the start button; returns when
    // the click's handler has returned, that is when the run has ended.
    void run(const std::string& commandLine);
    // Handles every pending event, GTK's idle work of the lowest priorities too, as the main
    // loop would once a run is over.
    static void settle();
    // The X window of the main window, for key presses sent from outside.
    unsigned long windowId();
    // Gives the main window the keyboard focus and the field the window's focus.
    void focus(widgets::Edit& field);

  private:
    std::unique_ptr<widgets::Application> application_;
};

// Hands over every piece of text that goes into the text area, right after it went in, while
// this lives.
class InsertWatcher {
  public:
    using Callback = std::function<void(std::string_view)>;
    InsertWatcher(widgets::Memo& memo, Callback callback);
    ~InsertWatcher();
    InsertWatcher(const InsertWatcher&) = delete;
    InsertWatcher& operator=(const InsertWatcher&) = delete;

  private:
    static void inserted(void* buffer, void* position, const char* text, int length, void* self);
    void* buffer_;
    Callback callback_;
    unsigned long handler_;
};

// Calls back with the time of the first redraw of the field after each change of its text:
// the moment a key press typed into it shows.
class ChangeShownWatcher {
  public:
    using Callback = std::function<void(double shownAt)>;
    ChangeShownWatcher(widgets::Edit& field, Callback callback);
    ~ChangeShownWatcher();
    ChangeShownWatcher(const ChangeShownWatcher&) = delete;
    ChangeShownWatcher& operator=(const ChangeShownWatcher&) = delete;

  private:
    static void changed(void* entry, void* self);
    static int exposed(void* entry, void* event, void* self);
    void* entry_;
    Callback callback_;
    bool changePending_ = false;
    unsigned long changedHandler_, exposeHandler_;
};

// Runs the action once, from the event handling of whichever loop runs, after the delay.
class After {
  public:
    After(double seconds, std::function<void()> action);
    ~After();
    After(const After&) = delete;
    After& operator=(const After&) = delete;

  private:
    static int fire(void* self);
    std::function<void()> action_;
    unsigned source_;
};

} // namespace bench
