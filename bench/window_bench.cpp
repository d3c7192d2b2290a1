/*
 * Brings up the real main window, drives it through its own widgets, and hooks GTK signals and
 * timers so that a benchmark can look on meanwhile. A run is a click whose handler returns only
 * when the run is over, so watchers and timers are set up before it and call back from events
 * handled inside it. They give GTK a bare pointer to themselves and withdraw it when destroyed, so
 * a watcher must go before its widget does.
 */
#include "bench/window_bench.h"

#include "bench/clocks.h"
#include "mainwindow/icon.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <stdexcept>

namespace bench {

MainWindowBench::MainWindowBench(int& argc, char**& argv, const std::string& downloadFolder)
    : application_(std::make_unique<widgets::Application>()) {
    application_->setTitle("tidyFetchDesk");
    application_->initialize(argc, argv, programIcon());
    application_->createForm(FormtidyFetchDesk);
    gtk_widget_show(form().window());
    // Once mapped, the window has the X window that windowId() and focus() need.
    while (!gtk_widget_get_mapped(form().window())) {
        gtk_main_iteration_do(TRUE);
    }
    widgets::Application::processMessages();
    form().EditDownloadpfad.setText(downloadFolder);
    // Any address will do: the command field is overwritten before each run.
    form().EditDownloadUrl.setText("http://127.0.0.1/");
}

MainWindowBench::~MainWindowBench() {
    application_.reset();
    FormtidyFetchDesk = nullptr;
}

void MainWindowBench::run(const std::string& commandLine) {
    form().EditBefehl.setText(commandLine);
    gtk_button_clicked(GTK_BUTTON(form().BitBtnStartDownload.widget()));
}

void MainWindowBench::settle() {
    // A timer not yet due does not hold this up, but an idle handler that stays installed would
    // keep it going.
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

unsigned long MainWindowBench::windowId() {
    return GDK_WINDOW_XID(gtk_widget_get_window(form().window()));
}

void MainWindowBench::focus(widgets::Edit& field) {
    // Without a window manager this sets the X input focus directly.
    gdk_window_focus(gtk_widget_get_window(form().window()), GDK_CURRENT_TIME);
    gtk_widget_grab_focus(field.widget());
    settle();
}

// Connected after, because the buffer's default handler does the inserting: a plain connection
// would be called before the text is in.
InsertWatcher::InsertWatcher(widgets::Memo& memo, Callback callback)
    : buffer_(gtk_text_view_get_buffer(memo.view())), callback_(std::move(callback)),
      handler_(g_signal_connect_after(buffer_, "insert-text", G_CALLBACK(&InsertWatcher::inserted),
                                      this)) {}

InsertWatcher::~InsertWatcher() {
    g_signal_handler_disconnect(buffer_, handler_);
}

// The length is in bytes, and the view holds only during the call: a callback that keeps text must
// copy it.
void InsertWatcher::inserted(void*, void*, const char* text, int length, void* self) {
    static_cast<InsertWatcher*>(self)->callback_({text, static_cast<std::size_t>(length)});
}

namespace {

// The signal a widget emits when it has drawn: "draw" on GTK 3, "expose-event" on GTK 2. Both
// pass the widget, one pointer and the data, and the handler reads neither pointer.
const char* drawnSignal(gpointer widget) {
    return g_signal_lookup("draw", G_OBJECT_TYPE(widget)) != 0 ? "draw" : "expose-event";
}

} // namespace

ChangeShownWatcher::ChangeShownWatcher(widgets::Edit& field, Callback callback)
    : entry_(field.widget()), callback_(std::move(callback)),
      changedHandler_(
          g_signal_connect(entry_, "changed", G_CALLBACK(&ChangeShownWatcher::changed), this)),
      exposeHandler_(g_signal_connect_after(entry_, drawnSignal(entry_),
                                            G_CALLBACK(&ChangeShownWatcher::exposed), this)) {}

ChangeShownWatcher::~ChangeShownWatcher() {
    g_signal_handler_disconnect(entry_, changedHandler_);
    g_signal_handler_disconnect(entry_, exposeHandler_);
}

void ChangeShownWatcher::changed(void*, void* self) {
    static_cast<ChangeShownWatcher*>(self)->changePending_ = true;
}

int ChangeShownWatcher::exposed(void*, void*, void* self) {
    auto* watcher = static_cast<ChangeShownWatcher*>(self);
    if (watcher->changePending_) {
        // Later redraws without a change, as for a blinking cursor, are thus not reported; several
        // changes before one redraw give one call.
        watcher->changePending_ = false;
        watcher->callback_(monotonicSeconds());
    }
    return FALSE;
}

After::After(double seconds, std::function<void()> action)
    : action_(std::move(action)), source_(g_timeout_add(static_cast<guint>(seconds * 1000),
                                                        G_SOURCE_FUNC(&After::fire), this)) {}

After::~After() {
    // Zero means the timer has fired and its source is GLib's to drop.
    if (source_ != 0) {
        g_source_remove(source_);
    }
}

int After::fire(void* self) {
    auto* after = static_cast<After*>(self);
    after->source_ = 0;
    after->action_();
    return G_SOURCE_REMOVE;
}

} // namespace bench
