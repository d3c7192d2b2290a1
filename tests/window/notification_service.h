#pragma once

// A session bus of the test's own, and a desktop notification service on it that records what
// it is sent.

#include <future>
#include <gio/gio.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace windowtest {

// Frees a GLib resource with the function GLib names for it.
template <auto release> struct Releaser {
    template <class T> void operator()(T* resource) const { release(resource); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, Releaser<g_object_unref>>;

// Sets an environment variable, or removes it when `value` is empty, for as long as it lives;
// then the earlier state comes back.
class EnvironmentOverride {
  public:
    EnvironmentOverride(std::string name, std::optional<std::string> value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A real D-Bus message bus daemon of the test's own, listening on the socket "bus" in a fresh
// folder. It offers no services to start on demand. It ends with this object, or with the test
// program.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    const std::string& address() const { return address_; }
    // The folder holding the socket, as a session's runtime folder holds its bus.
    const std::string& folder() const { return folder_; }
    // Stops and continues the daemon: while stopped, it accepts connections and never answers.
    void stop();
    void resume();

  private:
    std::string folder_;
    std::string address_;
    pid_t pid_ = -1;
};

// One Notify call as the service received it.
struct NotifyCall {
    std::string sender; // the caller's unique name on the bus
    std::string application;
    guint32 replacesId = 0;
    std::string icon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    std::string hints; // printed as GVariant text
    gint32 expireTimeout = 0;
};

// A client of the bus, in a thread of its own, that owns the notification service's name and
// records every call of Notify; and every other client that leaves the bus.
class NotificationService {
  public:
    enum class Behaviour {
        Answering,      // answers each call with a new notification id
        NeverAnswering, // records the call and never answers
        Absent,         // owns no name: the bus has no notification service
    };
    NotificationService(const std::string& busAddress, Behaviour behaviour);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    std::vector<NotifyCall> calls() const;
    // The unique names of the clients that have left the bus since the service came.
    std::vector<std::string> clientsGone() const;
    bool hasLeft(const std::string& client) const;

  private:
    void serve(const std::string& busAddress, std::promise<std::string>& started);
    void connect(const std::string& busAddress);
    void stopServing();
    static void onMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                             const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer self);

    const Behaviour behaviour_;
    std::unique_ptr<GMainContext, Releaser<g_main_context_unref>> context_;
    std::unique_ptr<GMainLoop, Releaser<g_main_loop_unref>> loop_;
    // Used by the service's thread only.
    GObjectPtr<GDBusConnection> connection_;
    std::string ownName_;
    guint subscription_ = 0;
    guint registration_ = 0;
    std::vector<GObjectPtr<GDBusMethodInvocation>> unanswered_;
    // Shared with the test.
    mutable std::mutex mutex_;
    std::vector<NotifyCall> calls_;
    std::vector<std::string> gone_;
    std::thread thread_;
};

} // namespace windowtest
