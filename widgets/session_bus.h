#pragma once

#include <chrono>
#include <functional>
#include <memory>

typedef struct _GDBusConnection GDBusConnection;

namespace widgets {

// The one connection to the desktop session's bus that every message of the program to the
// desktop goes over: notifications and the task bar entry. It is made when first needed, in the
// background, and never by starting a bus of its own; an attempt that does not end in time is
// given up, and a connection that has closed is made anew when next needed. Nothing here blocks.
class SessionBus {
  public:
    struct Timeouts {
        std::chrono::milliseconds connect{3000}; // for a connection attempt, the greeting included
        std::chrono::milliseconds call{3000};    // for the answer to each call made over it
    };
    // Called with the connection, or with nullptr when there is no bus to reach.
    using Use = std::function<void(GDBusConnection*)>;

    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Calls `use` once there is a connection: at once when there is one, else when the attempt
    // that this starts, or the one under way, ends. `client` keys the wait: a client waits with
    // one use at a time, a newer one taking the place of the one waiting.
    void whenConnected(const void* client, Use use);
    // Drops the use that `client` waits with, if any; a client that goes must call it.
    void forget(const void* client);

    // Whether a connection is open now; a closed one is dropped as soon as it is seen closed.
    // Only tests ask: it shows them that a bus that went away is let go and a new one made.
    bool connected() const;
    const Timeouts& timeouts() const;
    // Tests shorten the timeouts, so that what is given up is given up soon.
    void setTimeouts(const Timeouts& timeouts);

  private:
    struct State;
    std::shared_ptr<State> state_; // callbacks of GDBus's that may come after this has gone
                                   // hold it weakly
};

} // namespace widgets
