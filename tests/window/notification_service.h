#pragma once

// A session bus of the test's own, a real dbus-daemon, and on it a desktop notification service
// that records what it is sent. The service is served by the test's event handling, as the
// window is: its calls arrive while a test waits or a run handles events.

#include <gio/gio.h>
#include <memory>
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
    const std::string& folder() const { return folder_; }
    // While stopped, the daemon lets clients connect and answers none of them.
    void stop();
    void resume();

  private:
    void end();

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

// A client of the bus that owns the notification service's name and records every call of
// Notify; it also notes every other client that leaves the bus.
class NotificationService {
  public:
    enum class Behaviour {
        Answering,      // answers each call with a new notification id
        NeverAnswering, // records the call and answers only when it goes
        Absent,         // owns no name: the bus has no notification service
    };
    NotificationService(const PrivateSessionBus& bus, Behaviour behaviour);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    const std::vector<NotifyCall>& calls() const { return calls_; }
    // The unique names of the other clients that have left the bus since the service came.
    const std::vector<std::string>& clientsGone() const { return gone_; }

  private:
    static void onMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);
    static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer self);

    const Behaviour behaviour_;
    std::unique_ptr<GDBusConnection, Releaser<g_object_unref>> connection_;
    guint subscription_ = 0;
    guint registration_ = 0;
    // Each answered when the service goes.
    std::vector<std::unique_ptr<GDBusMethodInvocation, Releaser<g_object_unref>>> unanswered_;
    std::vector<NotifyCall> calls_;
    std::vector<std::string> gone_;
};

} // namespace windowtest
