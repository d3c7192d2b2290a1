#include "widgets/application.h"

#include "widgets/accessible_press.h"
#include "widgets/glib_handles.h"
#include "widgets/notification.h"
#include "widgets/picture.h"
#include "widgets/session_bus.h"
#include "widgets/toolkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <stdexcept>
#include <vector>

namespace widgets {

namespace {

Application* currentApplication = nullptr;

// Pango reads the system's font configuration in a thread of its own, which starts with its font
// map, and the first text measured waits for it. The toolkit makes the font map only when the
// first entry measures its text, so the window would stand still for that reading. Made here,
// the reading runs while the window and its first controls are built. Not before the toolkit's
// start: that may fork, to launch a session bus for the accessibility bridge, and a fork beside
// a running thread can leave the child waiting on a lock that thread held.
void startReadingFonts() {
    const OwnedObject<PangoContext> context{gdk_pango_context_get()};
}

} // namespace

Application::Application()
    : sessionBus_(std::make_unique<SessionBus>()),
      notifier_(std::make_unique<DesktopNotifier>(*sessionBus_)) {
    if (currentApplication) {
        throw std::logic_error("only one application object may exist");
    }
    currentApplication = this;
}

Application::~Application() {
    mainForm_.reset();
    notifier_.reset();
    currentApplication = nullptr;
}

Application& Application::current() {
    if (!currentApplication) {
        throw std::logic_error("no application object");
    }
    return *currentApplication;
}

void Application::requestEndOfCurrent() noexcept {
    if (currentApplication) {
        currentApplication->requestEnd();
    }
}

void Application::initialize(int& argc, char**& argv, const Picture* icon) {
    static const bool initialized = (toolkit::initialize(argc, argv),
                                     pressAccessibleButtonsPromptly(), startReadingFonts(), true);
    (void)initialized;
    if (icon) {
        gtk_window_set_default_icon(imageOf(*icon));
    }
}

void Application::run() {
    if (mainForm_) {
        mainForm_->show();
    }
    while (!terminated_) {
        gtk_main_iteration_do(TRUE);
    }
}

void Application::processMessages() {
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

void Application::handleEventsUntil(const std::function<bool()>& done) {
    while (!done()) {
        gtk_main_iteration_do(TRUE);
    }
}

void Application::halt(int exitCode) {
    const int code = std::min(exitCode, 255);
    std::fflush(nullptr);
    if (mainForm_) {
        mainForm_->destroyWindow();
        gdk_display_sync(gdk_display_get_default());
    }
    std::_Exit(code);
}

void Application::dispatch(const Handler& handler, Object& sender) noexcept {
    if (!handler) {
        return;
    }
    try {
        handler(sender);
    } catch (...) {
        current().handleException(std::current_exception());
    }
}

GtkWindow* Application::activeWindow() {
    GtkWindow* active = nullptr;
    const OwnedList toplevels{gtk_window_list_toplevels()};
    for (GList* item = toplevels.get(); item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
            active = window;
        }
    }
    if (!active && currentApplication && currentApplication->mainForm_ &&
        currentApplication->mainForm_->window()) {
        active = GTK_WINDOW(currentApplication->mainForm_->window());
    }
    return active;
}

} // namespace widgets
