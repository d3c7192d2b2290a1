#include "widgets/event_rounds.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <poll.h>
#include <thread>
#include <vector>

namespace widgets::event_rounds {

namespace {

// Text views lay out what is off screen at GDK_PRIORITY_REDRAW + 5; everything before that is
// urgent.
constexpr gint lastUrgentPriority = GDK_PRIORITY_REDRAW + 4;

// A ready source of lower priority hides the urgent sources' own timeout from the round (GLib
// then reports none), such as a redraw that waits for the next frame. A wait then looks again
// after this long.
constexpr auto blindStep = std::chrono::milliseconds(2);

// What the last round that found no source ready, of any priority, waited on. A silent pass
// mostly finds the window as the pass before left it; a look at these descriptors tells that
// for one system call, where a round asks every source (and the X connection, twice) whether it
// is ready. A descriptor that has become ready, the sources' own timeout, or a source that
// another thread has added (it wakes the context through one of these descriptors) calls for a
// full round. Any dispatch may change the sources, and so ends the reuse; so does a gap in the
// ownership of the context, in which another thread's source would wake nobody.
struct QuietWait {
    std::vector<pollfd> fds;
    Clock::time_point due = Clock::time_point::max(); // the earliest timeout of a source
    bool valid = false;
};

QuietWait& lastQuietWait() {
    static QuietWait wait;
    return wait;
}

// GLib's check takes a source of lower priority than asked for whenever none of higher
// priority is ready, so a round for the urgent sources alone would still run the background
// work, and a loop of such rounds all of it. This source, of the last urgent priority, is ready
// in the check of such a round and nowhere else: the background work waits behind it, and it
// does nothing when dispatched.
class BackgroundFence {
  public:
    // Up for the check of one round for urgent sources.
    class Raised {
      public:
        explicit Raised(bool raise) { fence().up_ = raise; }
        ~Raised() { fence().up_ = false; }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
    };

  private:
    BackgroundFence() : source_(g_source_new(&funcs, sizeof(GSource))) {
        g_source_set_priority(source_, lastUrgentPriority);
        g_source_attach(source_, g_main_context_default());
    }
    static BackgroundFence& fence() {
        static BackgroundFence fence;
        return fence;
    }
    static gboolean prepare(GSource*, gint* timeout) {
        *timeout = -1;
        return FALSE;
    }
    static gboolean check(GSource*) { return fence().up_; }
    static gboolean dispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

    static inline GSourceFuncs funcs{&prepare, &check, &dispatch, nullptr, nullptr, nullptr};
    GSource* source_; // belongs to the context, for as long as the program runs
    bool up_ = false;
};

// Waits on the descriptors for up to `wait`, to the nanosecond: g_poll counts whole
// milliseconds, and a pause rounded either way would be shorter or longer than asked. True
// when one of them is ready.
bool pollFor(std::vector<pollfd>& fds, Clock::duration wait) {
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wait, Clock::duration{}))
            .count();
    const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000),
                           static_cast<long>(nanoseconds % 1'000'000'000)};
    // Nothing ready, or a signal came: the check that follows finds out.
    return ppoll(fds.data(), fds.size(), &timeout, nullptr) > 0;
}

std::vector<pollfd> pollfdsOf(const std::vector<GPollFD>& fds) {
    std::vector<pollfd> polled(fds.size());
    std::transform(fds.begin(), fds.end(), polled.begin(), [](const GPollFD& fd) {
        return pollfd{fd.fd, static_cast<short>(fd.events), 0};
    });
    return polled;
}

// One round of the default main context for sources up to the priority, as
// g_main_context_iteration does it for all of them. When none of them is ready, it waits for
// one until the sources' own timeout or `until`, whichever comes first; a source of lower
// priority that is ready does not end the wait. False when the round found nothing to do.
bool dispatchOnce(gint maxPriority, Clock::time_point until = {}) {
    GMainContext* context = g_main_context_default();
    QuietWait& quiet = lastQuietWait();
    gint readyPriority = G_MAXINT;
    const bool anyReady = g_main_context_prepare(context, &readyPriority) != FALSE;
    const gint priority = std::min(readyPriority, maxPriority);
    const auto asked = Clock::now();
    gint timeout = 0;
    std::vector<GPollFD> fds(8);
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) >
           static_cast<gint>(fds.size())) {
        fds.resize(static_cast<std::size_t>(count));
    }
    fds.resize(static_cast<std::size_t>(count));
    Clock::duration wait{};
    Clock::time_point due = Clock::time_point::max();
    if (!anyReady || readyPriority > maxPriority) {
        wait = until - asked;
        if (!anyReady && timeout >= 0) {
            due = asked + std::chrono::milliseconds(timeout);
            wait = std::min(wait, due - asked);
        } else if (anyReady) {
            wait = std::min<Clock::duration>(wait, blindStep);
        }
    }
    std::vector<pollfd> polled = pollfdsOf(fds);
    const bool woken = pollFor(polled, wait);
    if (woken) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            fds[i].revents = static_cast<gushort>(polled[i].revents);
        }
    }
    const bool urgentOnly = maxPriority < G_MAXINT;
    bool ready = false;
    {
        const BackgroundFence::Raised fence(urgentOnly);
        ready = g_main_context_check(context, priority, fds.data(), count) != FALSE;
    }
    if (!ready) {
        if (!anyReady && !urgentOnly) {
            quiet = {std::move(polled), due, true};
        }
        return false;
    }
    quiet.valid = false;
    g_main_context_dispatch(context);
    quiet.valid = false;
    // Behind the fence the check always finds a source ready; whether the round had work is
    // told by what was ready before the wait, or by a descriptor that ended it.
    return !urgentOnly || (anyReady && readyPriority <= maxPriority) || woken;
}

// Sleeps until `until` when what the last quiet round waited on is still quiet and its due
// time is not reached by then: a plain sleep costs a silent pass less than a wait on the
// descriptors, and what becomes ready meanwhile waits at most until the next pass, as in any
// pass without output. True when it slept.
bool sleepAsLastTime(Clock::time_point until) {
    QuietWait& quiet = lastQuietWait();
    if (!quiet.valid || quiet.due <= until || pollFor(quiet.fds, Clock::duration::zero())) {
        return false;
    }
    std::this_thread::sleep_until(until);
    return true;
}

} // namespace

Ownership::Ownership() : held_(g_main_context_acquire(g_main_context_default()) != FALSE) {}

Ownership::~Ownership() {
    if (held_) {
        g_main_context_release(g_main_context_default());
    }
}

void handleUrgent() {
    const Ownership hold;
    if (hold.held()) {
        while (dispatchOnce(lastUrgentPriority)) {
        }
    }
}

void handleUntil(Clock::time_point until, bool oneBackgroundStep, bool quietSinceLastWait) {
    const bool ownedAround = g_main_context_is_owner(g_main_context_default()) != FALSE;
    const Ownership hold;
    if (!hold.held()) {
        return;
    }
    if (!quietSinceLastWait || !ownedAround) {
        lastQuietWait().valid = false;
    } else if (sleepAsLastTime(until)) {
        return;
    }
    // The first round takes the most urgent of what is ready, which is a step of the background
    // work only when nothing urgent is; when nothing at all is, that round's wait is the whole
    // pause.
    gint maxPriority = oneBackgroundStep ? G_MAXINT : lastUrgentPriority;
    bool dispatched = false;
    do {
        dispatched = dispatchOnce(maxPriority, until);
        maxPriority = lastUrgentPriority;
    } while (dispatched || Clock::now() < until);
}

} // namespace widgets::event_rounds
