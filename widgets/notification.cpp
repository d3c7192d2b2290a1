#include "widgets/notification.h"

#include "widgets/glib_handles.h"
#include "widgets/session_bus.h"

#include <string>
#include <utility>

namespace widgets {

namespace {

// The parameters of a call of Notify.
std::shared_ptr<GVariant> notifyParameters(const DesktopNotification& notification) {
    const std::string application(notification.application);
    const std::string desktopEntry(notification.desktopEntry);
    const std::string icon(notification.icon);
    const std::string summary(notification.summary);
    const std::string body(notification.body);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(desktopEntry.c_str()));
    // Replaces no earlier notification, offers no actions, and expires as the service decides.
    GVariant* parameters = g_variant_ref_sink(
        g_variant_new("(susssasa{sv}i)", application.c_str(), guint32{0}, icon.c_str(),
                      summary.c_str(), body.c_str(), nullptr, &hints, gint32{-1}));
    return {parameters, &g_variant_unref};
}

} // namespace

struct DesktopNotifier::State : std::enable_shared_from_this<State> {
    explicit State(SessionBus& on) : bus(on) {}

    SessionBus& bus;
    bool underWay = false;
    std::shared_ptr<GVariant> waiting; // the newest notification that came meanwhile

    void start(std::shared_ptr<GVariant> parameters) {
        underWay = true;
        bus.whenConnected(this, [weak = weak_from_this(), parameters](GDBusConnection* connection) {
            if (const std::shared_ptr<State> state = weak.lock()) {
                state->call(connection, parameters);
            }
        });
    }

    void call(GDBusConnection* connection, const std::shared_ptr<GVariant>& parameters) {
        if (!connection) {
            ended(); // no bus to reach: nobody to tell
            return;
        }
        const auto timeout = static_cast<gint>(bus.timeouts().call.count());
        g_dbus_connection_call(connection, "org.freedesktop.Notifications",
                               "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "Notify", parameters.get(), G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, &State::answered,
                               handOver(std::make_unique<std::weak_ptr<State>>(weak_from_this())));
    }

    void ended() {
        underWay = false;
        if (waiting) {
            start(std::exchange(waiting, nullptr));
        }
    }

    static void answered(GObject* source, GAsyncResult* result, gpointer data) {
        const auto weak = takeBack<std::weak_ptr<State>>(data);
        GError* error = nullptr;
        const OwnedVariant reply{
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error)};
        // No service, it failed, or it did not answer in time: the notification is only a hint.
        const OwnedError ignored{error};
        if (const std::shared_ptr<State> state = weak->lock()) {
            state->ended();
        }
    }
};

DesktopNotifier::DesktopNotifier(SessionBus& bus) : state_(std::make_shared<State>(bus)) {}

DesktopNotifier::~DesktopNotifier() {
    state_->bus.forget(state_.get());
}

void DesktopNotifier::send(const DesktopNotification& notification) {
    std::shared_ptr<GVariant> parameters = notifyParameters(notification);
    if (state_->underWay) {
        state_->waiting = std::move(parameters);
    } else {
        state_->start(std::move(parameters));
    }
}

bool DesktopNotifier::idle() const {
    return !state_->underWay && !state_->waiting;
}

} // namespace widgets
