/*
 * Runs a private D-Bus daemon as a child process, plays the desktop's notification service on it,
 * and overrides environment variables for the span of a scope. The bus comes first, since the
 * service's constructor connects to its address. Incoming Notify calls are recorded in `calls_`,
 * and a recorded call's id and sender then address the signals sent back to that client. GDBus
 * delivers calls and signals through the main context, so a test has to iterate it before anything
 * is recorded. The callbacks hold a bare pointer to the service, which therefore withdraws them
 * before it closes its connection.
 */
#include "notification_service.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace windowtest {

namespace {

using OwnedError = std::unique_ptr<GError, Releaser<g_error_free>>;
using OwnedVariant = std::unique_ptr<GVariant, Releaser<g_variant_unref>>;

constexpr const char* serviceName = "org.freedesktop.Notifications";

// Takes over `rawError`: it is freed while the exception unwinds, after its message has been
// copied.
[[noreturn]] void fail(const std::string& what, GError* rawError) {
    const OwnedError error{rawError};
    throw std::runtime_error(what + ": " + (error ? error->message : "no reason given"));
}

// What a session bus needs to connect clients and let them own names, and no service
// directories.
std::string busConfiguration(const std::string& socket) {
    return "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\"/>\n"
           "    <allow receive_sender=\"*\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Between fork and exec: the daemon must not outlive a test program that crashes.
void dieWithParent(gpointer) {
    // The setting survives the exec. The kernel sends the signal when the thread that spawned the
    // daemon ends, so that thread has to live as long as the bus is needed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// The first line that `fd` gives, without its line break. The daemon prints its address once it
// listens; when it cannot start, it ends, and the line is empty.
std::string firstLine(int fd) {
    std::string line;
    char c = 0;
    // Reads single bytes so that nothing after the line break is consumed. End of file or a read
    // error ends the loop too, which is how a daemon that dies early yields an empty line.
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

// GDBus checks incoming calls against this description before onMethodCall sees them. The
// arguments of Notify add up to (susssasa{sv}i), and the format string there has to keep matching
// it. A method not listed here is refused by GDBus itself.
const char* const serviceInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg name="app_name" type="s" direction="in"/>
      <arg name="replaces_id" type="u" direction="in"/>
      <arg name="app_icon" type="s" direction="in"/>
      <arg name="summary" type="s" direction="in"/>
      <arg name="body" type="s" direction="in"/>
      <arg name="actions" type="as" direction="in"/>
      <arg name="hints" type="a{sv}" direction="in"/>
      <arg name="expire_timeout" type="i" direction="in"/>
      <arg name="id" type="u" direction="out"/>
    </method>
    <signal name="ActionInvoked">
      <arg name="id" type="u"/>
      <arg name="action_key" type="s"/>
    </signal>
    <signal name="ActivationToken">
      <arg name="id" type="u"/>
      <arg name="activation_token" type="s"/>
    </signal>
    <signal name="NotificationClosed">
      <arg name="id" type="u"/>
      <arg name="reason" type="u"/>
    </signal>
  </interface>
</node>)";

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    start();
}

// Blocks until the daemon has printed its address, so clients can connect as soon as this returns.
void PrivateSessionBus::start() {
    const std::string configuration = folder_ / "bus.conf";
    // The stream is a temporary, closed at the end of this statement: the file is complete before
    // the daemon reads it.
    std::ofstream(configuration) << busConfiguration(folder_ / "bus");
    const std::string configOption = "--config-file=" + configuration;
    const char* argv[] = {"dbus-daemon", configOption.c_str(), "--nofork", "--print-address",
                          nullptr};
    // Its standard error goes: it tells there that it may not raise its descriptor limit, and a
    // failure shows in the tests' own checks.
    const auto flags =
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL);
    int output = -1;
    GError* error = nullptr;
    // Without reaping by GLib the daemon is a direct child, which both the waitpid in end() and
    // the parent-death signal rely on.
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, flags, &dieWithParent,
                                  nullptr, &pid_, nullptr, &output, nullptr, &error)) {
        fail("cannot start dbus-daemon", error);
    }
    address_ = firstLine(output);
    close(output);
    // When the constructor throws, the destructor does not run, so the child is killed and reaped
    // here first.
    if (address_.empty()) {
        end();
        throw std::runtime_error("dbus-daemon did not start");
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    end();
}

void PrivateSessionBus::end() {
    kill(pid_, SIGKILL); // also when stopped
    // Leaves no zombie, and makes sure the process is gone before restart() touches its socket.
    waitpid(pid_, nullptr, 0);
}

// Connections to the old daemon are lost, and `address_` is read anew, so clients have to connect
// again with the new value.
void PrivateSessionBus::restart() {
    end();
    std::filesystem::remove(folder_ / "bus"); // the old daemon's socket
    start();
}

// Freezes the daemon without closing its connections: clients can still send, but get no answer
// until resume().
void PrivateSessionBus::stop() {
    kill(pid_, SIGSTOP);
}

void PrivateSessionBus::resume() {
    kill(pid_, SIGCONT);
}

// The object is registered before the name is requested, so whoever sees the name owned finds
// Notify already served. A failing step throws.
NotificationService::NotificationService(const std::string& busAddress, Behaviour behaviour)
    : behaviour_(behaviour) {
    GError* error = nullptr;
    connection_.reset(g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    if (!connection_) {
        fail("cannot connect the notification service", error);
    }
    subscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onNameOwnerChanged, this,
        nullptr);
    // No sender and no path are given, so updates from every client and object on the bus arrive.
    launcherSubscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), nullptr, "com.canonical.Unity.LauncherEntry", "Update", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &onLauncherUpdate, this, nullptr);
    // An absent service still connects and watches the bus, but it exports no object and claims no
    // name.
    const bool owning = behaviour_ != Behaviour::Absent;
    if (owning) {
        // The registration keeps its own reference to the interface, so the node may be freed at
        // the end of this block.
        const std::unique_ptr<GDBusNodeInfo, Releaser<g_dbus_node_info_unref>> node{
            g_dbus_node_info_new_for_xml(serviceInterface, nullptr)};
        static const GDBusInterfaceVTable vtable{&onMethodCall, nullptr, nullptr, {}};
        registration_ =
            g_dbus_connection_register_object(connection_.get(), "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, this, nullptr, &error);
        if (registration_ == 0) {
            fail("cannot serve notifications", error);
        }
    }
    // The bus handles a client's messages in order: once it has answered this call, it has
    // taken the subscriptions too.
    const OwnedVariant reply{g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        owning ? "RequestName" : "GetId",
        owning ? g_variant_new("(su)", serviceName, 4u /* do not queue */) : nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error)};
    if (!reply) {
        fail("the bus did not answer", error);
    }
    // GetId answers with a string, which is not read: the preset 1 then passes the check below.
    // For RequestName, a name that is already taken gives another number, because queueing is
    // ruled out.
    guint32 result = 1; // the primary owner
    if (owning) {
        g_variant_get(reply.get(), "(u)", &result);
    }
    if (result != 1) {
        throw std::runtime_error("the service's name belongs to another client");
    }
}

// Calls still held get an error first, while the connection is open, so their senders are not left
// waiting.
NotificationService::~NotificationService() {
    for (auto& [invocation, id] : unanswered_) {
        g_dbus_method_invocation_return_dbus_error(invocation.release(),
                                                   "org.freedesktop.DBus.Error.Failed", "gone");
    }
    g_dbus_connection_signal_unsubscribe(connection_.get(), launcherSubscription_);
    if (registration_ != 0) {
        g_dbus_connection_unregister_object(connection_.get(), registration_);
    }
    g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
    // The bus frees the service's name once this connection ends.
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
}

// The list is emptied before the replies go out, so the destructor cannot answer a call twice.
// Later calls are held again, as the behaviour does not change.
void NotificationService::answerWaiting() {
    for (auto& [invocation, id] : std::exchange(unanswered_, {})) {
        g_dbus_method_invocation_return_value(invocation.release(), g_variant_new("(u)", id));
    }
}

// The token goes out before the action, so the client already has it when the action arrives. No
// value skips that signal, while an empty string is still sent.
void NotificationService::invokeAction(const NotifyCall& call, const std::string& action,
                                       const std::optional<std::string>& activationToken) {
    if (activationToken) {
        emitSignal(call, "ActivationToken",
                   g_variant_new("(us)", call.id, activationToken->c_str()));
    }
    emitSignal(call, "ActionInvoked", g_variant_new("(us)", call.id, action.c_str()));
}

void NotificationService::closeNotification(const NotifyCall& call, guint32 reason) {
    emitSignal(call, "NotificationClosed", g_variant_new("(uu)", call.id, reason));
}

// To the caller alone, as desktops send them.
void NotificationService::emitSignal(const NotifyCall& call, const char* signal,
                                     GVariant* parameters) {
    GError* error = nullptr;
    // Takes over the floating `parameters`. Success means the signal was queued, not that the
    // client has handled it.
    if (!g_dbus_connection_emit_signal(connection_.get(), call.sender.c_str(),
                                       "/org/freedesktop/Notifications", serviceName, signal,
                                       parameters, &error)) {
        fail(std::string("cannot emit ") + signal, error);
    }
}

void NotificationService::onMethodCall(GDBusConnection*, const gchar* sender, const gchar*,
                                       const gchar*, const gchar*, GVariant* parameters,
                                       GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<NotificationService*>(data);
    const gchar* application = nullptr;
    const gchar* icon = nullptr;
    const gchar* summary = nullptr;
    const gchar* body = nullptr;
    const gchar** actions = nullptr;
    GVariant* hints = nullptr;
    NotifyCall call;
    // Ids count from 1, so 0 is never given out. A replacing call gets a new id as well: a third
    // call that replaces 1 is answered with 3.
    call.id = guint32(self->calls_.size() + 1);
    call.sender = sender;
    // The strings are borrowed from `parameters` and copied below. Only the array holding the
    // actions and the reference to the hints have to be released.
    g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", &application, &call.replacesId, &icon,
                  &summary, &body, &actions, &hints, &call.expireTimeout);
    const std::unique_ptr<const gchar*, Releaser<g_free>> ownedActions{actions};
    const OwnedVariant ownedHints{hints};
    const std::unique_ptr<gchar, Releaser<g_free>> printedHints{g_variant_print(hints, FALSE)};
    call.application = application;
    call.icon = icon;
    call.summary = summary;
    call.body = body;
    for (const gchar** action = actions; *action; ++action) {
        call.actions.emplace_back(*action);
    }
    call.hints = printedHints.get();
    self->calls_.push_back(std::move(call));
    const guint32 id = self->calls_.back().id;
    if (self->behaviour_ == Behaviour::NeverAnswering) {
        // Holds the invocation, and with it the reply, until answerWaiting() or the destructor.
        self->unanswered_.emplace_back(invocation, id);
    } else {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    }
    // The observer runs last: the call is recorded by then, and its reply is sent or held.
    if (self->observer_) {
        self->observer_(self->calls_.back());
    }
}

// Records ":1.4" when its old owner is ":1.4" and its new owner is empty. Arriving clients,
// released well-known names and the service's own connection are passed over.
void NotificationService::onNameOwnerChanged(GDBusConnection* connection, const gchar*,
                                             const gchar*, const gchar*, const gchar*,
                                             GVariant* parameters, gpointer data) {
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    // A unique name that loses its owner is a client that left.
    if (name[0] == ':' && *oldOwner && !*newOwner &&
        g_strcmp0(name, g_dbus_connection_get_unique_name(connection)) != 0) {
        static_cast<NotificationService*>(data)->gone_.emplace_back(name);
    }
}

void NotificationService::onLauncherUpdate(GDBusConnection*, const gchar* sender, const gchar* path,
                                           const gchar*, const gchar*, GVariant* parameters,
                                           gpointer data) {
    LauncherUpdate update{sender, path, {}, {}, {}};
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv})"))) {
        // An update of the wrong type is recorded with this marker instead of being dropped, so a
        // test can see it.
        update.appUri = "(not of type (sa{sv}))";
    } else {
        const gchar* uri = nullptr;
        GVariant* properties = nullptr;
        g_variant_get(parameters, "(&s@a{sv})", &uri, &properties);
        const OwnedVariant ownedProperties{properties};
        update.appUri = uri;
        gdouble progress = 0;
        // A property that is missing or of another type leaves the field without a value, which
        // keeps it apart from a progress of 0.
        if (g_variant_lookup(properties, "progress", "d", &progress)) {
            update.progress = progress;
        }
        gboolean visible = FALSE;
        if (g_variant_lookup(properties, "progress-visible", "b", &visible)) {
            update.progressVisible = visible != FALSE;
        }
    }
    static_cast<NotificationService*>(data)->updates_.push_back(std::move(update));
}

EnvironmentOverride::EnvironmentOverride(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        // Copied, because changing the variable may invalidate the pointer from getenv.
        saved_ = old;
    }
    set(value);
}

// A variable that did not exist before is removed again. Overrides of the same name have to end in
// reverse order to restore the first value.
EnvironmentOverride::~EnvironmentOverride() {
    set(saved_);
}

void EnvironmentOverride::set(const std::optional<std::string>& value) {
    // An empty string sets the variable to empty; only a missing value removes it.
    value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
}

} // namespace windowtest
