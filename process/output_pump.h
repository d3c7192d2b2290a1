#pragma once

#include "process/child_process.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace process {

// The rhythm in which a GUI thread shows a child's output: passes of one non-blocking read each,
// a fixed pause after every pass, and a bounded final reading once the child has ended.
namespace pump {
inline constexpr int chunkSize = 2048;                     // bytes asked for by each read
inline constexpr std::chrono::milliseconds pause{10};      // after every pass, output or not
inline constexpr std::chrono::milliseconds quiet{300};     // the final reading's longest silence
inline constexpr std::chrono::milliseconds longest{5000};  // the final reading's own time at most
inline constexpr std::chrono::milliseconds responsive{50}; // longest wait between hand-backs
} // namespace pump

// What the pump calls between its reads.
enum class Pass {
    Output, // a chunk has just gone to the sink
    Silent, // nothing was read
};

using OutputSink = std::function<void(std::string_view chunk)>;
using BetweenPasses = std::function<void(Pass)>;
// Waits until the time given; a window may handle its events meanwhile. The pump sleeps out
// whatever is left of the pause when it returns early.
using Pause = std::function<void(Pass, std::chrono::steady_clock::time_point until)>;

// Shows the child's output until the child has ended and then what it left in the pipe.
//
// While the child runs, each pass reads at most one chunk of what is waiting, hands it to
// `sink`, calls `between` and then `pause` for the fixed pause, counted from there. Once it has
// ended, everything it wrote itself is already in the pipe, which holds at most pipeCapacity()
// bytes; more than that can only come from processes it left running. So the final reading stops at
// the end of output, after `quiet` without a byte, after the pipe's capacity and one chunk, or
// after `longest` spent reading and waiting (a background process that trickles would keep it going
// for minutes), whichever comes first. Time spent in `between` does not count, so it never cuts the
// command's own output, even when `between` runs for long; and it never waits for the background
// for ever. It reads without pauses, but calls `between` after every chunk, and `between` and
// `pause` (with the present time) at least every `responsive` while it waits, so the caller can
// keep its window answering. `between` and `pause` may run anything, even another pump.
void pumpOutput(ChildProcess& child, const OutputSink& sink, const BetweenPasses& between,
                const Pause& pause = {});

} // namespace process
