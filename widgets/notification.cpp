#include "widgets/notification.h"

#include <gio/gio.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace widgets {

namespace {

template <auto release> struct Releaser {
    template <class T> void operator()(T* resource) const { release(resource); }
};
using OwnedText = std::unique_ptr<gchar, Releaser<g_free>>;
using OwnedError = std::unique_ptr<GError, Releaser<g_error_free>>;
using OwnedVariant = std::unique_ptr<GVariant, Releaser<g_variant_unref>>;
using OwnedConnection = std::unique_ptr<GDBusConnection, Releaser<g_object_unref>>;

// The session bus that the desktop session announces: the address in the environment, else the
// bus socket in the user's runtime folder, where GLib looks too. GLib's last resort, starting a
// bus of its own through the X server, is left out on purpose: without a desktop session nobody
// would read a notification, and that bus daemon would outlive the program.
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

void answered(GObject* source, GAsyncResult* result, gpointer) {
    auto* connection = G_DBUS_CONNECTION(source);
    GError* error = nullptr;
    const OwnedVariant reply{g_dbus_connection_call_finish(connection, result, &error)};
    const OwnedError ignored{error}; // no service, or it failed: the notification is only a hint
    // A connection of our own per notification, so that it goes once answered.
    if (!g_dbus_connection_is_closed(connection)) {
        g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
    }
}

void connected(GObject*, GAsyncResult* result, gpointer data) {
    const OwnedVariant parameters{static_cast<GVariant*>(data)};
    GError* error = nullptr;
    const OwnedConnection connection{g_dbus_connection_new_for_address_finish(result, &error)};
    const OwnedError ignored{error};
    if (!connection) {
        return; // no bus to reach: nobody to tell
    }
    // The pending call holds the connection until its answer, or GDBus's timeout, arrives.
    g_dbus_connection_call(connection.get(), "org.freedesktop.Notifications",
                           "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "Notify", parameters.get(), G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &answered, nullptr);
}

} // namespace

void sendDesktopNotification(const DesktopNotification& notification) {
    const std::string address = sessionBusAddress();
    if (address.empty()) {
        return;
    }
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
    // Connecting authenticates and waits for the bus's greeting: GLib does that in a thread of
    // its own and answers here, in the event loop.
    g_dbus_connection_new_for_address(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &connected, parameters);
}

} // namespace widgets
