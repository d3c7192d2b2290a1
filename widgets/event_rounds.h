#pragma once

#include <chrono>

namespace widgets::event_rounds {

using Clock = std::chrono::steady_clock;

// Rounds of the default main context of this thread, split by priority: the urgent events are
// input, timers, resizing, the layout of what is on screen and redrawing; after them comes the
// toolkit's background work (a text view laying out lines that have scrolled past).

// Makes this thread the owner of the default main context for as long as it lives. A source
// that another thread adds then wakes this thread's waits at once; without an owner, GLib wakes
// nobody. A loop of its own, such as a run showing output, holds it for its whole length.
class Ownership {
  public:
    Ownership();
    ~Ownership();
    Ownership(const Ownership&) = delete;
    Ownership& operator=(const Ownership&) = delete;
    // False when another thread owns the context; never the case here.
    bool held() const { return held_; }

  private:
    bool held_;
};

// Handles urgent events for as long as any is ready, without waiting.
void handleUrgent();

// Handles urgent events as they come until `until`, then for as long as any is ready. With
// `oneBackgroundStep`, when nothing urgent is ready at first, it starts with one step of the
// background work, if any waits. `quietSinceLastWait` tells that this thread has run nothing
// that touches the toolkit since the last such wait returned; within an Ownership, when the
// sources that last wait found quiet are quiet still, it just sleeps until `until`, and what
// becomes ready meanwhile waits for the next call.
void handleUntil(Clock::time_point until, bool oneBackgroundStep, bool quietSinceLastWait);

} // namespace widgets::event_rounds
