#include "notification_service.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace windowtest {

namespace {

using OwnedError = std::unique_ptr<GError, Releaser<g_error_free>>;
using OwnedVariant = std::unique_ptr<GVariant, Releaser<g_variant_unref>>;

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* servicePath = "/org/freedesktop/Notifications";

// Only what a session bus needs to connect clients and let them own names: no services started
// on demand, so that nothing of this machine's own answers on it.
std::string busConfiguration(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Between fork and exec: the daemon must not outlive a test program that crashes.
void dieWithParent(gpointer) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// The first line the daemon prints, without its line break.
std::string firstLine(int fd) {
    std::string line;
    char c = 0;
    while (line.empty() || line.back() != '\n') {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0 || read(fd, &c, 1) != 1) {
            throw std::runtime_error("the bus daemon printed no address");
        }
        line += c;
    }
    line.pop_back();
    return line;
}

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
  </interface>
</node>)";

} // namespace

EnvironmentOverride::EnvironmentOverride(std::string name, std::optional<std::string> value)
    : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        saved_ = old;
    }
    if (value) {
        setenv(name_.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

EnvironmentOverride::~EnvironmentOverride() {
    if (saved_) {
        setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

PrivateSessionBus::PrivateSessionBus() {
    char pattern[] = "/tmp/tfd-bus-XXXXXX";
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("no folder for the bus: " + std::string(g_strerror(errno)));
    }
    folder_ = pattern;
    const std::string configuration = folder_ + "/bus.conf";
    std::ofstream(configuration) << busConfiguration(folder_ + "/bus");
    const std::string configOption = "--config-file=" + configuration;
    const char* argv[] = {"dbus-daemon", configOption.c_str(), "--nofork", "--print-address",
                          nullptr};
    int output = -1;
    GError* rawError = nullptr;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr,
                                  GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                  &dieWithParent, nullptr, &pid_, nullptr, &output, nullptr,
                                  &rawError)) {
        const OwnedError error{rawError};
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("cannot start dbus-daemon: " + std::string(error->message));
    }
    try {
        address_ = firstLine(output);
    } catch (...) {
        close(output);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        std::filesystem::remove_all(folder_);
        throw;
    }
    close(output);
}

PrivateSessionBus::~PrivateSessionBus() {
    kill(pid_, SIGKILL); // also when stopped
    waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PrivateSessionBus::stop() {
    kill(pid_, SIGSTOP);
}

void PrivateSessionBus::resume() {
    kill(pid_, SIGCONT);
}

NotificationService::NotificationService(const std::string& busAddress, Behaviour behaviour)
    : behaviour_(behaviour), context_(g_main_context_new()),
      loop_(g_main_loop_new(context_.get(), FALSE)) {
    std::promise<std::string> started;
    std::future<std::string> failure = started.get_future();
    // The promise goes with the thread, which alone sets it.
    thread_ = std::thread(
        [this, busAddress, started = std::move(started)]() mutable { serve(busAddress, started); });
    if (const std::string why = failure.get(); !why.empty()) {
        thread_.join();
        throw std::runtime_error("the notification service did not start: " + why);
    }
}

NotificationService::~NotificationService() {
    // Quits from inside the loop, so that it cannot come before the loop runs.
    g_main_context_invoke(
        context_.get(),
        +[](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return gboolean{G_SOURCE_REMOVE};
        },
        loop_.get());
    thread_.join();
}

void NotificationService::serve(const std::string& busAddress, std::promise<std::string>& started) {
    g_main_context_push_thread_default(context_.get());
    try {
        connect(busAddress);
        started.set_value({});
    } catch (const std::exception& failure) {
        stopServing();
        g_main_context_pop_thread_default(context_.get());
        started.set_value(failure.what());
        return;
    }
    g_main_loop_run(loop_.get());
    stopServing();
    g_main_context_pop_thread_default(context_.get());
}

void NotificationService::connect(const std::string& busAddress) {
    GError* rawError = nullptr;
    connection_.reset(g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &rawError));
    if (!connection_) {
        const OwnedError error{rawError};
        throw std::runtime_error(error->message);
    }
    ownName_ = g_dbus_connection_get_unique_name(connection_.get());
    subscription_ = g_dbus_connection_signal_subscribe(
        connection_.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onNameOwnerChanged, this,
        nullptr);
    if (behaviour_ != Behaviour::Absent) {
        const std::unique_ptr<GDBusNodeInfo, Releaser<g_dbus_node_info_unref>> node{
            g_dbus_node_info_new_for_xml(serviceInterface, nullptr)};
        static const GDBusInterfaceVTable vtable{&onMethodCall, nullptr, nullptr, {}};
        registration_ = g_dbus_connection_register_object(
            connection_.get(), servicePath, node->interfaces[0], &vtable, this, nullptr, &rawError);
        if (registration_ == 0) {
            const OwnedError error{rawError};
            throw std::runtime_error(error->message);
        }
    }
    // A call answered by the bus also tells that it has taken the subscription before: the bus
    // handles one client's messages in order.
    const bool owning = behaviour_ != Behaviour::Absent;
    const OwnedVariant reply{g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        owning ? "RequestName" : "GetId",
        owning ? g_variant_new("(su)", serviceName, 4u /* do not queue */) : nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &rawError)};
    if (!reply) {
        const OwnedError error{rawError};
        throw std::runtime_error(error->message);
    }
    if (owning) {
        guint32 result = 0;
        g_variant_get(reply.get(), "(u)", &result);
        if (result != 1) {
            throw std::runtime_error("the service's name belongs to another client");
        }
    }
}

void NotificationService::stopServing() {
    for (auto& invocation : unanswered_) {
        g_dbus_method_invocation_return_dbus_error(invocation.release(),
                                                   "org.freedesktop.DBus.Error.Failed", "gone");
    }
    unanswered_.clear();
    if (!connection_) {
        return;
    }
    if (registration_ != 0) {
        g_dbus_connection_unregister_object(connection_.get(), registration_);
    }
    if (subscription_ != 0) {
        g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
    }
    g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
    connection_.reset();
}

void NotificationService::onMethodCall(GDBusConnection*, const gchar* sender, const gchar*,
                                       const gchar*, const gchar*, GVariant* parameters,
                                       GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<NotificationService*>(data);
    NotifyCall call;
    call.sender = sender;
    const gchar* application = nullptr;
    const gchar* icon = nullptr;
    const gchar* summary = nullptr;
    const gchar* body = nullptr;
    const gchar** actions = nullptr;
    GVariant* hints = nullptr;
    g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", &application, &call.replacesId, &icon,
                  &summary, &body, &actions, &hints, &call.expireTimeout);
    const OwnedVariant ownedHints{hints};
    call.application = application;
    call.icon = icon;
    call.summary = summary;
    call.body = body;
    for (const gchar** action = actions; action && *action; ++action) {
        call.actions.emplace_back(*action);
    }
    g_free(actions);
    const std::unique_ptr<gchar, Releaser<g_free>> printedHints{g_variant_print(hints, FALSE)};
    call.hints = printedHints.get();
    guint32 id = 0;
    {
        const std::lock_guard lock(self->mutex_);
        self->calls_.push_back(std::move(call));
        id = static_cast<guint32>(self->calls_.size());
    }
    if (self->behaviour_ == Behaviour::NeverAnswering) {
        self->unanswered_.emplace_back(invocation);
        return;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
}

void NotificationService::onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*,
                                             const gchar*, const gchar*, GVariant* parameters,
                                             gpointer data) {
    auto* self = static_cast<NotificationService*>(data);
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    if (name[0] == ':' && *oldOwner && !*newOwner && self->ownName_ != name) {
        const std::lock_guard lock(self->mutex_);
        self->gone_.emplace_back(name);
    }
}

std::vector<NotifyCall> NotificationService::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> NotificationService::clientsGone() const {
    const std::lock_guard lock(mutex_);
    return gone_;
}

bool NotificationService::hasLeft(const std::string& client) const {
    const std::lock_guard lock(mutex_);
    return std::find(gone_.begin(), gone_.end(), client) != gone_.end();
}

} // namespace windowtest
