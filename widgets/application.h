#pragma once

#include "widgets/form.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace widgets {

class DesktopNotifier;
class SessionBus;

// The application object: start-up, the event loop, the end of the program, and the report of
// failures that leave an event handler. One exists at a time; handlers reach it as current().
class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& current();
    // Sets the end request of the current application, if there is one; never throws, so that
    // GTK's close callback can call it.
    static void requestEndOfCurrent() noexcept;

    void setTitle(std::string_view title) { title_ = title; }
    const std::string& title() const { return title_; }
    // Sets up the windowing system (it may take its own options from the command line) and
    // makes the picture every window's default icon.
    void initialize(int& argc, char**& argv, const Picture* icon);
    // Creates the main window: stores it in `reference`, binds its events and runs its
    // creation method.
    template <class T> void createForm(T*& reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        mainForm_ = std::move(form);
        mainForm_->create();
    }
    // Shows the main window and handles events until the end request is set.
    void run();
    // Handles all pending events without waiting for new ones; any handler may run inside.
    static void processMessages();
    // Handles events as they come, sleeping while none does, until `done` holds; `done` is
    // asked again after each event. Any handler may run inside.
    static void handleEventsUntil(const std::function<bool()>& done);

    // The end request: set by closing the main window, never cleared.
    bool terminated() const { return terminated_; }
    void requestEnd() { terminated_ = true; }
    // The immediate end: flushes the output, takes the window away and ends the process with
    // the code (above 255 stored as 255). Nothing that was running resumes.
    [[noreturn]] void halt(int exitCode);

    // Runs an event's handler. A failure leaving it goes to the error report, never back into
    // GTK's C frames; then the event loop goes on.
    static void dispatch(const Handler& handler, Object& sender) noexcept;
    // The error report for one failure.
    void handleException(std::exception_ptr failure) noexcept;

    // The window dialogs belong to: the active one, else the main window.
    static GtkWindow* activeWindow();

    // The connection to the desktop session's bus that everything the program tells the desktop
    // shares, made when first needed, and the notifications sent over it.
    SessionBus& sessionBus() { return *sessionBus_; }
    DesktopNotifier& notifier() { return *notifier_; }

  private:
    std::string title_;
    std::unique_ptr<SessionBus> sessionBus_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<Form> mainForm_;
    bool terminated_ = false;
    bool reportsOff_ = false;
    bool reportShowing_ = false;
};

} // namespace widgets
