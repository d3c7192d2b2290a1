#include "widgets/session_bus.h"

#include "process/loop_source.h"
#include "widgets/glib_handles.h"

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace widgets {

namespace {

// The session bus that the desktop session announces: the address in the environment, else the
// bus socket in the user's runtime folder, where GLib looks too. GLib's last resort, starting a
// bus of its own through the X server, is left out on purpose: without a desktop session nobody
// would read what the program tells, and that bus daemon would outlive the program.
std::string sessionBusAddress() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return address;
    }
    const char* runtimeFolder = g_getenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder || !*runtimeFolder) {
        return {};
    }
    const std::string socket = std::string(runtimeFolder) + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return {};
    }
    const OwnedText escaped{g_dbus_address_escape_value(socket.c_str())};
    return std::string("unix:path=") + escaped.get();
}

} // namespace

struct SessionBus::State {
    Timeouts timeouts;
    OwnedConnection connection; // while open
    std::string address;        // what it was made for
    gulong closedHandler = 0;
    OwnedCancellable attempt; // from the start of an attempt to its end, given up or not
    std::string attemptAddress;
    process::LoopSource giveUpTimer; // while the attempt may still take its time
    std::vector<std::pair<const void*, Use>> waiting;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (attempt) {
            g_cancellable_cancel(attempt.get()); // its callback finds this gone
        }
        drop();
    }

    void drop() {
        if (!connection) {
            return;
        }
        g_signal_handler_disconnect(connection.get(), closedHandler);
        // Closing holds the connection until it is done; a call still waiting ends with it.
        if (!g_dbus_connection_is_closed(connection.get())) {
            g_dbus_connection_close(connection.get(), nullptr, nullptr, nullptr);
        }
        connection.reset();
    }

    void adopt(OwnedConnection made, std::string madeFor) {
        connection = std::move(made);
        address = std::move(madeFor);
        g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
        closedHandler =
            g_signal_connect(connection.get(), "closed", G_CALLBACK(&State::closed), this);
    }

    // Connecting authenticates and waits for the bus's greeting: GLib does that in a thread of
    // its own and answers in `connected`, in the event loop.
    void startAttempt(const std::string& to, const std::shared_ptr<State>& self) {
        attempt.reset(g_cancellable_new());
        attemptAddress = to;
        giveUpTimer = process::LoopSource::timeout(timeouts.connect, G_PRIORITY_DEFAULT,
                                                   &State::giveUp, this);
        g_dbus_connection_new_for_address(
            to.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, attempt.get(), &State::connected,
            handOver(std::make_unique<std::weak_ptr<State>>(self)));
    }

    // Hands the connection, or nullptr, to every use that waits.
    void serveWaiting() {
        for (auto& [client, use] : std::exchange(waiting, {})) {
            use(connection.get());
        }
    }

    static void closed(GDBusConnection*, gboolean, GError*, gpointer self) {
        static_cast<State*>(self)->drop();
    }

    static gboolean giveUp(gpointer self) {
        auto* state = static_cast<State*>(self);
        state->giveUpTimer.reset();
        // The attempt itself ends in its callback, which the cancellation brings soon; until
        // then no other attempt starts, so that a hanging one never has company.
        g_cancellable_cancel(state->attempt.get());
        state->serveWaiting();
        return G_SOURCE_REMOVE;
    }

    static void connected(GObject*, GAsyncResult* result, gpointer data) {
        const auto weak = takeBack<std::weak_ptr<State>>(data);
        GError* error = nullptr;
        OwnedConnection made{g_dbus_connection_new_for_address_finish(result, &error)};
        const OwnedError ignored{error}; // no bus to reach, or given up: nobody to tell
        const std::shared_ptr<State> state = weak->lock();
        if (!state) {
            if (made) {
                g_dbus_connection_close(made.get(), nullptr, nullptr, nullptr);
            }
            return;
        }
        state->giveUpTimer.reset();
        state->attempt.reset();
        if (made) {
            state->adopt(std::move(made), std::move(state->attemptAddress));
        }
        state->serveWaiting();
    }
};

SessionBus::SessionBus() : state_(std::make_shared<State>()) {}

SessionBus::~SessionBus() = default;

void SessionBus::whenConnected(const void* client, Use use) {
    State& state = *state_;
    forget(client);
    const std::string address = sessionBusAddress();
    if (state.connection &&
        (g_dbus_connection_is_closed(state.connection.get()) || state.address != address)) {
        state.drop();
    }
    if (address.empty() || state.connection) {
        use(state.connection.get());
        return;
    }
    state.waiting.emplace_back(client, std::move(use));
    if (!state.attempt) {
        state.startAttempt(address, state_);
    }
}

void SessionBus::forget(const void* client) {
    std::erase_if(state_->waiting, [client](const auto& entry) { return entry.first == client; });
}

bool SessionBus::connected() const {
    return state_->connection && !g_dbus_connection_is_closed(state_->connection.get());
}

const SessionBus::Timeouts& SessionBus::timeouts() const {
    return state_->timeouts;
}

void SessionBus::setTimeouts(const Timeouts& timeouts) {
    state_->timeouts = timeouts;
}

} // namespace widgets
