#include "widgets/launcher_entry.h"

#include "process/loop_source.h"
#include "widgets/application.h"
#include "widgets/glib_handles.h"
#include "widgets/session_bus.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace widgets {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The task bar redraws the entry for every update: a few a second show a download's progress
// smoothly, and more would only cost the desktop.
constexpr auto sendingInterval = 250ms;

struct Shown {
    bool visible = false;
    double progress = 0;
    bool operator==(const Shown&) const = default;
};

// The object path names the entry; the signal's receivers tell entries apart by it and by the
// sender, and find the program by the application's address in the signal.
std::string entryPath(const std::string& desktopFile) {
    static unsigned entries = 0;
    return "/com/canonical/unity/launcherentry/" + std::to_string(g_str_hash(desktopFile.c_str())) +
           "_" + std::to_string(++entries);
}

} // namespace

struct LauncherEntry::State : std::enable_shared_from_this<State> {
    State(SessionBus& on, const std::string& desktopFile, std::chrono::milliseconds atMostEvery)
        : bus(on), appUri("application://" + desktopFile), path(entryPath(desktopFile)),
          interval(atMostEvery) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    SessionBus& bus;
    const std::string appUri;
    const std::string path;
    const std::chrono::milliseconds interval;
    Shown wanted;
    Shown sent; // as the desktop was last told
    // The start of the interval that holds later values back.
    std::optional<Clock::time_point> lastSending;
    process::LoopSource timer; // while a value is held back

    // Tells the desktop what is wanted, once connected; a value that changes meanwhile goes
    // instead.
    void sendNow() {
        lastSending = Clock::now();
        bus.whenConnected(this, [weak = weak_from_this()](GDBusConnection* connection) {
            if (const std::shared_ptr<State> state = weak.lock(); state && connection) {
                state->emit(connection);
            }
        });
    }

    void emit(GDBusConnection* connection) {
        if (wanted == sent) {
            return;
        }
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "progress",
                              g_variant_new_double(wanted.progress));
        g_variant_builder_add(&properties, "{sv}", "progress-visible",
                              g_variant_new_boolean(wanted.visible));
        GError* error = nullptr;
        // Queued for GDBus's own thread to write: it does not wait for the bus.
        g_dbus_connection_emit_signal(
            connection, nullptr, path.c_str(), "com.canonical.Unity.LauncherEntry", "Update",
            g_variant_new("(sa{sv})", appUri.c_str(), &properties), &error);
        const OwnedError ignored{error}; // a connection that closed meanwhile: nobody to tell
        sent = wanted;
    }

    static gboolean timeCame(gpointer self) {
        auto* state = static_cast<State*>(self);
        state->timer.reset();
        state->sendNow();
        return G_SOURCE_REMOVE;
    }
};

LauncherEntry::LauncherEntry()
    : LauncherEntry(Application::current().sessionBus(),
                    Application::current().title() + ".desktop", sendingInterval) {}

LauncherEntry::LauncherEntry(SessionBus& bus, const std::string& desktopFile,
                             std::chrono::milliseconds interval)
    : state_(std::make_shared<State>(bus, desktopFile, interval)) {}

LauncherEntry::~LauncherEntry() {
    hide();
    state_->bus.forget(state_.get());
}

void LauncherEntry::show(double progress) {
    State& state = *state_;
    state.wanted = {true, std::clamp(progress, 0.0, 1.0)};
    if (state.timer) {
        return; // the value goes when the time comes
    }
    if (state.wanted == state.sent) {
        return;
    }
    if (!state.lastSending || Clock::now() >= *state.lastSending + state.interval) {
        state.sendNow();
        return;
    }
    const auto due = *state.lastSending + state.interval;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    state.timer = process::LoopSource::timeout(std::max(wait, std::chrono::milliseconds(1)),
                                               G_PRIORITY_DEFAULT, &State::timeCame, &state);
}

void LauncherEntry::hide() {
    State& state = *state_;
    if (state.timer) {
        // The value held back is the last one: the desktop gets it before the entry hides.
        state.timer.reset();
        state.sendNow();
    }
    // Nothing went out yet: the desktop has nothing to take away.
    if (!state.sent.visible) {
        state.bus.forget(&state);
        state.wanted = state.sent;
        return;
    }
    state.wanted.visible = false;
    state.sendNow();
}

} // namespace widgets
