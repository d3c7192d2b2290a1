#include "widgets/application.h"

#include "widgets/xpm_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace widgets {

namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    if (currentApplication) {
        throw std::logic_error("only one application object may exist");
    }
    currentApplication = this;
}

Application::~Application() {
    mainForm_.reset();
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

void Application::initialize(int& argc, char**& argv, const char* const* iconXpm) {
    static const bool initialized = (gtk_init(&argc, &argv), true);
    (void)initialized;
    if (iconXpm) {
        gtk_window_set_default_icon(xpmImage(iconXpm));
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

namespace {

// Text views lay out what is off screen at GDK_PRIORITY_REDRAW + 5; everything before that is
// input, timers, resizing, the layout of what is on screen, and redrawing.
constexpr gint lastUrgentPriority = GDK_PRIORITY_REDRAW + 4;

// One round of the default main context for ready sources up to the priority, without waiting,
// as g_main_context_iteration does it for all of them. False when none was ready.
bool dispatchOnce(GMainContext* context, std::vector<GPollFD>& fds, gint maxPriority) {
    gint readyPriority = G_MAXINT;
    g_main_context_prepare(context, &readyPriority);
    const gint priority = std::min(readyPriority, maxPriority);
    gint timeout = 0;
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) >
           static_cast<gint>(fds.size())) {
        fds.resize(static_cast<std::size_t>(count));
    }
    g_main_context_get_poll_func(context)(fds.data(), static_cast<guint>(count), 0);
    if (!g_main_context_check(context, priority, fds.data(), count)) {
        return false;
    }
    g_main_context_dispatch(context);
    return true;
}

// Holds the default main context for the rounds of this thread.
class ContextHold {
  public:
    ContextHold() : held_(g_main_context_acquire(g_main_context_default()) != FALSE) {}
    ~ContextHold() {
        if (held_) {
            g_main_context_release(g_main_context_default());
        }
    }
    ContextHold(const ContextHold&) = delete;
    ContextHold& operator=(const ContextHold&) = delete;
    // False when another thread runs the loop; never the case here.
    bool held() const { return held_; }

  private:
    bool held_;
};

void dispatchUrgent(std::vector<GPollFD>& fds) {
    while (dispatchOnce(g_main_context_default(), fds, lastUrgentPriority)) {
    }
}

} // namespace

void Application::processUrgentMessages() {
    const ContextHold hold;
    if (hold.held()) {
        std::vector<GPollFD> fds(8);
        dispatchUrgent(fds);
    }
}

void Application::processMessagesAndOneBackgroundStep() {
    const ContextHold hold;
    if (!hold.held()) {
        return;
    }
    std::vector<GPollFD> fds(8);
    // A round over every priority handles the most urgent of what is ready, which is a step of
    // the background work only when nothing urgent is. Most passes without output find nothing
    // at all, and then this one round is all they cost.
    if (dispatchOnce(g_main_context_default(), fds, G_MAXINT)) {
        dispatchUrgent(fds);
    }
}

void Application::halt(int exitCode) {
    const int code = std::min(exitCode, 255);
    std::cout.flush();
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
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_is_active(window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
            active = window;
        }
    }
    g_list_free(toplevels);
    if (!active && currentApplication && currentApplication->mainForm_ &&
        currentApplication->mainForm_->window()) {
        active = GTK_WINDOW(currentApplication->mainForm_->window());
    }
    return active;
}

} // namespace widgets
