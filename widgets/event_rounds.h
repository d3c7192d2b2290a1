#pragma once

#include <chrono>

namespace widgets::event_rounds {

using Clock = std::chrono::steady_clock;

// Rounds of the default main context of this thread, split by priority: the urgent events are
// input, timers, resizing, the layout of what is on screen and redrawing; after them comes the
// toolkit's background work (a text view laying out lines that have scrolled past).

// Handles urgent events for as long as any is ready, without waiting.
void handleUrgent();

// Handles urgent events as they come until `until`, then for as long as any is ready. With
// `oneBackgroundStep`, when nothing urgent is ready at first, it starts with one step of the
// background work, if any waits. `quietSinceLastWait` tells that this thread has run nothing
// that touches the toolkit since the last such wait returned; it lets that wait go on where the
// last one ended, without asking every source again.
void handleUntil(Clock::time_point until, bool oneBackgroundStep, bool quietSinceLastWait);

} // namespace widgets::event_rounds
