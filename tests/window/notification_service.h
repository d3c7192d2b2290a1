#pragma once

// A session bus of the test's own, a real dbus-daemon, and on it the desktop's side: a
// notification service and a task bar that record what they are sent. They are served by the
// test's event handling, as the window is: what they are sent arrives while a test waits or a
// run handles events. The same service, as a program of its own (notification_service_main.cpp),
// serves the tests that drive the installed program from outside.

#include "scratch_folder.h"

#include <functional>
#include <gio/gio.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace windowtest {

// Frees a GLib resource with the function GLib names for it.
template <auto release> struct Releaser {
    template <class T> void operator()(T* resource) const { release(resource); }
};

// dbus-daemon listening on the socket "bus" in a fresh folder, with no services to start on
// demand, so that nothing of the machine's own answers on it. It is killed when this goes, and
// when the test program dies.
class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    const std::string& address() const { return address_; }
    // The folder holding the socket, as a session's runtime folder holds its bus.
    const std::string& folder() const { return folder_.path(); }
    // While stopped, the daemon lets clients connect and answers none of them.
    void stop();
    void resume();
    // Ends the daemon, so that every client's connection closes, and starts a new one on the
    // same socket.
    void restart();

  private:
    void start();
    void end();

    test_support::ScratchFolder folder_; // goes after the daemon, with its socket
    std::string address_;
    pid_t pid_ = -1;
};

// One Notify call as the service received it.
struct NotifyCall {
    guint32 id = 0;     // what the service gives the notification, counted from 1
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

// One Update signal of the launcher entry protocol, as a task bar received it.
struct LauncherUpdate {
    std::string sender; // the sender's unique name on the bus
    std::string path;   // the entry's object path
    std::string appUri;
    std::optional<double> progress;
    std::optional<bool> progressVisible;
};

// A client of the bus that owns the notification service's name and records every call of
// Notify; it also notes every other client that leaves the bus, and records every launcher
// entry update, as a task bar reads them. What one client sends it receives in the order sent.
class NotificationService {
  public:
    enum class Behaviour {
        Answering,      // answers each call with a new notification id
        NeverAnswering, // records the call and answers only when it goes
        Absent,         // owns no name: the bus has no notification service
    };
    NotificationService(const std::string& busAddress, Behaviour behaviour);
    NotificationService(const PrivateSessionBus& bus, Behaviour behaviour)
        : NotificationService(bus.address(), behaviour) {}
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    const std::vector<NotifyCall>& calls() const { return calls_; }
    // The unique names of the other clients that have left the bus since the service came.
    const std::vector<std::string>& clientsGone() const { return gone_; }
    const std::vector<LauncherUpdate>& launcherUpdates() const { return updates_; }
    // Answers the calls that a service that never answers holds, each with its id.
    void answerWaiting();
    // What the desktop tells the caller of a notification when the user clicks it: the
    // activation token first, where one is given, then the invoked action.
    void invokeAction(const NotifyCall& call, const std::string& action,
                      const std::optional<std::string>& activationToken = std::nullopt);
    // What it tells when the notification goes from the screen (reason 2: the user dismissed it).
    void closeNotification(const NotifyCall& call, guint32 reason = 2);
    // Any signal of the service's interface, to the caller of that notification alone; tests
    // send one of their own after others, since a client handles one sender's signals in order.
    void emitSignal(const NotifyCall& call, const char* signal, GVariant* parameters);
    // Called with each Notify call as it comes, after it is recorded.
    void onCall(std::function<void(const NotifyCall&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    static void onMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);
    static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer self);
    static void onLauncherUpdate(GDBusConnection*, const gchar* sender, const gchar* path,
                                 const gchar*, const gchar*, GVariant* parameters, gpointer self);

    const Behaviour behaviour_;
    std::unique_ptr<GDBusConnection, Releaser<g_object_unref>> connection_;
    guint subscription_ = 0;
    guint launcherSubscription_ = 0;
    guint registration_ = 0;
    // Each answered when the service goes.
    std::vector<
        std::pair<std::unique_ptr<GDBusMethodInvocation, Releaser<g_object_unref>>, guint32>>
        unanswered_;
    std::vector<NotifyCall> calls_;
    std::vector<std::string> gone_;
    std::vector<LauncherUpdate> updates_;
    std::function<void(const NotifyCall&)> observer_;
};

// Sets an environment variable, or removes it for std::nullopt, for as long as it lives.
class EnvironmentOverride {
  public:
    EnvironmentOverride(std::string name, const std::optional<std::string>& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  private:
    void set(const std::optional<std::string>& value);
    std::string name_;
    std::optional<std::string> saved_;
};

// The session a test gives the program: the bus address in the environment, and the runtime
// folder where a session's bus socket would be when the environment names none.
class SessionEnvironment {
  public:
    SessionEnvironment(const std::optional<std::string>& address, const std::string& runtime)
        : address_("DBUS_SESSION_BUS_ADDRESS", address), runtime_("XDG_RUNTIME_DIR", runtime) {}
    explicit SessionEnvironment(const PrivateSessionBus& bus)
        : SessionEnvironment(bus.address(), bus.folder()) {}

  private:
    EnvironmentOverride address_;
    EnvironmentOverride runtime_;
};

} // namespace windowtest
