#include "widgets/notification.h"

#include "widgets/glib_handles.h"
#include "widgets/session_bus.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace widgets {

namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* servicePath = "/org/freedesktop/Notifications";
constexpr const char* serviceInterface = "org.freedesktop.Notifications";
// The action a notification service invokes when the notification itself is clicked.
constexpr const char* defaultAction = "default";
// How many notifications may still answer a click: older ones that the service never reported
// closed are forgotten, so that a service that never reports holds nothing for ever.
constexpr std::size_t mostShown = 16;

// The parameters of a call of Notify.
std::shared_ptr<GVariant> notifyParameters(const DesktopNotification& notification) {
    const std::string application(notification.application);
    const std::string desktopEntry(notification.desktopEntry);
    const std::string icon(notification.icon);
    const std::string category(notification.category);
    const std::string summary(notification.summary);
    const std::string body(notification.body);
    // The default action has no label of its own: services show none for it, and the
    // notification says only its texts.
    const gchar* const actions[] = {defaultAction, "", nullptr};
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(desktopEntry.c_str()));
    g_variant_builder_add(&hints, "{sv}", "category", g_variant_new_string(category.c_str()));
    // Replaces no earlier notification, and expires as the service decides.
    GVariant* parameters = g_variant_ref_sink(
        g_variant_new("(susss^asa{sv}i)", application.c_str(), guint32{0}, icon.c_str(),
                      summary.c_str(), body.c_str(), actions, &hints, gint32{-1}));
    return OwnedVariant{parameters};
}

} // namespace

struct DesktopNotifier::State : std::enable_shared_from_this<State> {
    // A notification on its way to the service.
    struct Outgoing {
        std::shared_ptr<GVariant> parameters;
        Activated activated;
    };
    // What a call of Notify carries to its answer.
    struct Call {
        std::weak_ptr<State> state;
        Activated activated;
    };
    // A notification that the desktop may still show, by the id the service gave it.
    struct Shown {
        guint32 id;
        Activated activated;
    };

    explicit State(SessionBus& on) : bus(on) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { stopListening(); }

    SessionBus& bus;
    bool underWay = false;
    std::optional<Outgoing> waiting; // the newest notification that came meanwhile
    // The connection whose signals from the service are heard, and what was shown over it: ids
    // belong to the service that gave them, over that connection.
    OwnedConnection listening;
    guint subscription = 0;
    std::deque<Shown> shown; // the newest last
    // The activation token that the service announced for a click it is about to report.
    std::optional<std::pair<guint32, std::string>> token;

    void start(Outgoing notification) {
        underWay = true;
        bus.whenConnected(this, [weak = weak_from_this(), notification = std::move(notification)](
                                    GDBusConnection* connection) mutable {
            if (const std::shared_ptr<State> state = weak.lock()) {
                state->call(connection, std::move(notification));
            }
        });
    }

    void call(GDBusConnection* connection, Outgoing notification) {
        if (!connection) {
            ended(); // no bus to reach: nobody to tell
            return;
        }
        // Heard before the notification goes, so that no click on it can come unheard.
        listenTo(connection);
        const auto timeout = static_cast<gint>(bus.timeouts().call.count());
        g_dbus_connection_call(connection, serviceName, servicePath, serviceInterface, "Notify",
                               notification.parameters.get(), G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, &State::answered,
                               handOver(std::make_unique<Call>(
                                   Call{weak_from_this(), std::move(notification.activated)})));
    }

    void ended() {
        underWay = false;
        if (waiting) {
            start(*std::exchange(waiting, std::nullopt));
        }
    }

    void listenTo(GDBusConnection* connection) {
        if (listening.get() == connection) {
            return;
        }
        stopListening();
        listening.reset(G_DBUS_CONNECTION(g_object_ref(connection)));
        // Only from the service's owner: GDBus follows the name to the client that owns it.
        subscription = g_dbus_connection_signal_subscribe(
            connection, serviceName, serviceInterface, nullptr, servicePath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &State::signalled,
            handOver(std::make_unique<std::weak_ptr<State>>(weak_from_this())),
            [](gpointer data) { takeBack<std::weak_ptr<State>>(data); });
    }

    void stopListening() {
        if (listening) {
            g_dbus_connection_signal_unsubscribe(listening.get(), subscription);
            listening.reset();
        }
        shown.clear();
        token.reset();
    }

    void remember(guint32 id, Activated activated) {
        shown.push_back({id, std::move(activated)});
        if (shown.size() > mostShown) {
            shown.pop_front();
        }
    }

    void forget(guint32 id) {
        std::erase_if(shown, [id](const Shown& entry) { return entry.id == id; });
        if (token && token->first == id) {
            token.reset();
        }
    }

    void activate(guint32 id) {
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [id](const Shown& entry) { return entry.id == id; });
        if (found == shown.end()) {
            return; // another program's notification, or one long forgotten
        }
        std::string handedOver;
        if (token && token->first == id) {
            handedOver = std::move(std::exchange(token, std::nullopt)->second);
        }
        // A copy: what it does may send a notification, and that changes the list.
        const Activated activated = found->activated;
        if (activated) {
            activated(handedOver);
        }
    }

    static void answered(GObject* source, GAsyncResult* result, gpointer data) {
        const auto call = takeBack<Call>(data);
        GError* error = nullptr;
        const OwnedVariant reply{
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error)};
        // No service, it failed, or it did not answer in time: the notification is only a hint.
        const OwnedError ignored{error};
        if (const std::shared_ptr<State> state = call->state.lock()) {
            if (reply && state->listening.get() == G_DBUS_CONNECTION(source)) {
                guint32 id = 0;
                g_variant_get(reply.get(), "(u)", &id);
                state->remember(id, std::move(call->activated));
            }
            state->ended();
        }
    }

    static void signalled(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                          const gchar* member, GVariant* parameters, gpointer data) {
        const std::shared_ptr<State> state = static_cast<std::weak_ptr<State>*>(data)->lock();
        if (!state) {
            return;
        }
        const std::string_view signal(member);
        guint32 id = 0;
        if (signal == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* action = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &action);
            if (std::string_view(action) == defaultAction) {
                state->activate(id);
            }
        } else if (signal == "ActivationToken" &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* given = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &given);
            state->token.emplace(id, given);
        } else if (signal == "NotificationClosed" &&
                   g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            state->forget(id);
        }
    }
};

DesktopNotifier::DesktopNotifier(SessionBus& bus) : state_(std::make_shared<State>(bus)) {}

DesktopNotifier::~DesktopNotifier() {
    state_->bus.forget(state_.get());
}

void DesktopNotifier::send(const DesktopNotification& notification, Activated activated) {
    State::Outgoing outgoing{notifyParameters(notification), std::move(activated)};
    if (state_->underWay) {
        state_->waiting = std::move(outgoing);
    } else {
        state_->start(std::move(outgoing));
    }
}

bool DesktopNotifier::idle() const {
    return !state_->underWay && !state_->waiting;
}

} // namespace widgets
